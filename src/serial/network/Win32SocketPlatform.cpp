/*
 * Carries out the socket calls on Winsock, maps its error codes to ErrorKind and keeps each SOCKET
 * as an integer handle that Native casts back. StartNetworking has to run first. A connect that
 * cannot finish at once reports WSAEWOULDBLOCK, is waited for with WaitFor and is settled by
 * ConnectError. LastError must be read straight after the failed call, before another Winsock call
 * can replace the value.
 */
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <mutex>

#include "serial/network/SocketPlatform.h"

namespace tolvane::network::platform {
namespace {

SOCKET Native(Handle socket) { return static_cast<SOCKET>(socket); }

// Winsock takes lengths as int, so a larger size is cut to INT_MAX and one call then covers only
// part of the buffer.
int ClampedSize(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

}  // namespace

void StartNetworking() {
  static std::once_flag started;
  // Threads that arrive during the first call wait here until it has finished.
  std::call_once(started, [] {
    WSADATA data{};
    WSAStartup(MAKEWORD(2, 2), &data);  // a failure shows in the first socket call
  });
}

int LastError() { return WSAGetLastError(); }

ErrorKind KindOf(int error) {
  switch (error) {
    case WSAEWOULDBLOCK:
    case WSAEINPROGRESS: return ErrorKind::WouldBlock;
    case WSAEINTR: return ErrorKind::Interrupted;
    case WSAECONNREFUSED: return ErrorKind::Refused;
    case WSAENETUNREACH:
    case WSAEHOSTUNREACH: return ErrorKind::Unreachable;
    case WSAETIMEDOUT: return ErrorKind::TimedOut;
    default: return ErrorKind::Other;
  }
}

std::string ErrorText(int error) {
  char text[256] = {};
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
  std::string message(text, length);
  // System messages usually end in a full stop and a line break, which would spoil a one-line
  // message.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  // When the system has no text for the code, the length is 0 and the number is shown instead.
  return message.empty() ? "error " + std::to_string(error) : message;
}

Handle OpenStream(int family) {
  const SOCKET socket =
      WSASocketW(family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (socket == INVALID_SOCKET) return kNoHandle;
  u_long nonBlocking = 1;
  // In blocking mode connect, send and recv could wait past the deadlines their callers keep.
  ioctlsocket(socket, FIONBIO, &nonBlocking);
  const BOOL on = TRUE;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
  return static_cast<Handle>(socket);
}

void Close(Handle socket) {
  if (socket != kNoHandle) closesocket(Native(socket));
}

int StartConnect(Handle socket, const void* address, std::size_t length) {
  return connect(Native(socket), static_cast<const sockaddr*>(address), ClampedSize(length));
}

int ConnectError(Handle socket) {
  int error = 0;
  int size = sizeof error;
  if (getsockopt(Native(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) !=
      0) {
    // Here the query itself failed, so its error is returned in place of the connect's.
    return WSAGetLastError();
  }
  return error;
}

int WaitFor(Handle socket, Readiness readiness, int timeoutMs) {
  // A failed connect shows in the exception set, not the write set.
  fd_set wanted;
  fd_set failed;
  FD_ZERO(&wanted);
  FD_ZERO(&failed);
  FD_SET(Native(socket), &wanted);
  FD_SET(Native(socket), &failed);
  // 1500 ms becomes 1 s and 500000 microseconds.
  timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  const bool reading = readiness == Readiness::Readable;
  // Winsock ignores the first argument. A socket in either set makes the result positive, so a
  // failed connect ends the wait at once instead of running into the time-out.
  return select(0, reading ? &wanted : nullptr, reading ? nullptr : &wanted, &failed, &limit);
}

long SendSome(Handle socket, const char* bytes, std::size_t size) {
  return send(Native(socket), bytes, ClampedSize(size), 0);
}

long ReceiveSome(Handle socket, char* buffer, std::size_t capacity) {
  return recv(Native(socket), buffer, ClampedSize(capacity), 0);
}

}  // namespace tolvane::network::platform
