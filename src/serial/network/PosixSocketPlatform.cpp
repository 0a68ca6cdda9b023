/*
 * Wraps the POSIX socket calls for the portable code above it. Sockets are created non-blocking,
 * so connecting, sending and receiving return at once and the waiting is done in WaitFor.
 * LastError reads errno, so it has to be called before another system call can change it; KindOf
 * then sorts that code into the portable kinds.
 */
#include <cerrno>
#include <cstring>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "serial/network/SocketPlatform.h"

namespace tolvane::network::platform {

void StartNetworking() {}

int LastError() { return errno; }

ErrorKind KindOf(int error) {
  switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Where both names have the same value, a second case label would not compile.
    case EWOULDBLOCK:
#endif
    case EINPROGRESS: return ErrorKind::WouldBlock;
    case EINTR: return ErrorKind::Interrupted;
    case ECONNREFUSED: return ErrorKind::Refused;
    case ENETUNREACH:
    case EHOSTUNREACH: return ErrorKind::Unreachable;
    case ETIMEDOUT: return ErrorKind::TimedOut;
    default: return ErrorKind::Other;
  }
}

std::string ErrorText(int error) { return std::strerror(error); }

Handle OpenStream(int family) {
  const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return kNoHandle;
  // TCP_NODELAY sends small writes at once instead of letting Nagle's algorithm hold them back. A
  // failure here is ignored, as the socket works without it.
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

void Close(Handle socket) {
  if (socket != kNoHandle) ::close(static_cast<int>(socket));
}

int StartConnect(Handle socket, const void* address, std::size_t length) {
  return ::connect(static_cast<int>(socket), static_cast<const sockaddr*>(address),
                   static_cast<socklen_t>(length));
}

int ConnectError(Handle socket) {
  int error = 0;
  socklen_t size = sizeof error;
  // Once a pending connect makes the socket writable, SO_ERROR holds its outcome, 0 for success.
  // Reading it clears it, so the value must be kept.
  if (::getsockopt(static_cast<int>(socket), SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
    return errno;
  }
  return error;
}

int WaitFor(Handle socket, Readiness readiness, int timeoutMs) {
  const short events = readiness == Readiness::Readable ? POLLIN : POLLOUT;
  pollfd watch{static_cast<int>(socket), events, 0};
  // Positive when ready, 0 on timeout, -1 on error. Error and hang-up conditions also count as
  // ready, so the next call on the socket has to tell them apart.
  return ::poll(&watch, 1, timeoutMs);
}

long SendSome(Handle socket, const char* bytes, std::size_t size) {
  // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE, which ends the
  // process by default. The count returned may be less than `size`.
  return ::send(static_cast<int>(socket), bytes, size, MSG_NOSIGNAL);
}

long ReceiveSome(Handle socket, char* buffer, std::size_t capacity) {
  // With a non-zero capacity, 0 means that the peer has closed its side; no data yet is -1 with
  // EAGAIN.
  return ::recv(static_cast<int>(socket), buffer, capacity, 0);
}

}  // namespace tolvane::network::platform
