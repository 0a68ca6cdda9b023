#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The few socket calls that differ between POSIX and Winsock, behind one set of names. Every
// socket made here is non-blocking; waits go through WaitFor.
namespace tolvane::network::platform {

using Handle = std::intptr_t;  // a descriptor, or a SOCKET (whose INVALID_SOCKET is -1 too)
inline constexpr Handle kNoHandle = -1;

enum class ErrorKind { WouldBlock, Interrupted, Refused, Unreachable, TimedOut, Other };
enum class Readiness { Readable, Writable };

// Winsock must be started before any other call; once per process, later calls do nothing.
void StartNetworking();
// The error of the last failed call on this thread, and what it means.
int LastError();
ErrorKind KindOf(int error);
std::string ErrorText(int error);

// A non-blocking TCP socket of `family` that child processes do not inherit, with Nagle's
// delay off (commands are short and wanted at once); kNoHandle on failure.
Handle OpenStream(int family);
void Close(Handle socket);
// Starts a connect; 0 when it completed at once, else -1 (LastError says whether it goes on).
int StartConnect(Handle socket, const void* address, std::size_t length);
// The outcome of a connect that went on in the background: 0 or the error.
int ConnectError(Handle socket);
// Waits until the socket is ready as asked, or failed (counts as ready: the next call tells);
// > 0 ready, 0 time-out, < 0 the wait itself failed.
int WaitFor(Handle socket, Readiness readiness, int timeoutMs);
// One send or receive call, never raising a signal: the byte count, 0 for a closed
// connection (receive), -1 on failure (LastError says which).
long SendSome(Handle socket, const char* bytes, std::size_t size);
long ReceiveSome(Handle socket, char* buffer, std::size_t capacity);

}  // namespace tolvane::network::platform
