/*
 * Gives a test script the server's end of a socket, with ReadSome doing one bounded poll and recv
 * that the other reads loop over. Bytes pile up in received_ and are not consumed, so ReadUntil
 * also matches text that came before the call. Once clientClosed_ is set, later reads leave the
 * socket alone.
 */
#include "ServerConnection.h"

#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tolvane::testing {

using Clock = std::chrono::steady_clock;

ServerConnection::~ServerConnection() { Close(); }

void ServerConnection::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool ServerConnection::Send(std::string_view bytes) {
  while (!bytes.empty() && fd_ >= 0) {
    // MSG_NOSIGNAL turns a write to a gone client into an error return; otherwise SIGPIPE could
    // end the test process.
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return bytes.empty();
}

bool ServerConnection::ReadSome(std::chrono::milliseconds limit) {
  if (fd_ < 0 || clientClosed_) return false;
  pollfd watch{fd_, POLLIN, 0};
  if (::poll(&watch, 1, static_cast<int>(limit.count())) <= 0) return false;
  char chunk[4096];
  const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
  if (got <= 0) {
    // An interrupted recv is not a close, so the looping callers may try again.
    clientClosed_ = got == 0 || errno != EINTR;
    return false;
  }
  received_.append(chunk, static_cast<size_t>(got));
  return true;
}

bool ServerConnection::ReadUntil(std::string_view wanted, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (received_.find(wanted) == std::string::npos) {
    // Rounded up, because truncation would turn a last 0.4 ms into 0 and end the wait early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || clientClosed_) return false;
    ReadSome(left);
  }
  return true;
}

void ServerConnection::ReadAvailable() {
  while (ReadSome(std::chrono::milliseconds(0))) {
  }
}

bool ServerConnection::ReadUntilClosed(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!clientClosed_) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    ReadSome(left);
  }
  return true;
}

}  // namespace tolvane::testing
