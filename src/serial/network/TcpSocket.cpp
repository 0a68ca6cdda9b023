/*
 * Owns one socket handle and does time-limited sends and non-waiting receives on it through the
 * platform calls. A move hands the handle over and leaves kNoHandle behind, so two objects don't
 * close the same socket. Receive is meant to follow WaitReadable, while SendAll does its own
 * waiting for room.
 */
#include "serial/network/TcpSocket.h"

#include <utility>

#include "serial/network/Deadline.h"

namespace tolvane::network {
TcpSocket::~TcpSocket() { platform::Close(handle_); }

TcpSocket::TcpSocket(TcpSocket&& other) noexcept
    : handle_(std::exchange(other.handle_, platform::kNoHandle)) {}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  // Without this test a self-move would close the handle and then keep its number.
  if (this != &other) {
    platform::Close(handle_);
    handle_ = std::exchange(other.handle_, platform::kNoHandle);
  }
  return *this;
}

TcpSocket::Sent TcpSocket::SendAll(std::string_view bytes, int timeoutMs) {
  const Clock::time_point deadline = DeadlineAfter(timeoutMs);
  while (!bytes.empty()) {
    const long sent = platform::SendSome(handle_, bytes.data(), bytes.size());
    if (sent > 0) {
      // A send may take only part: if 4 of 10 bytes went out, the loop goes on with the last 6.
      bytes.remove_prefix(static_cast<size_t>(sent));
      continue;
    }
    const platform::ErrorKind kind = platform::KindOf(platform::LastError());
    if (kind == platform::ErrorKind::Interrupted) continue;
    if (kind != platform::ErrorKind::WouldBlock) return Sent::Failed;
    // The deadline is looked at only when the socket has no room, so even a limit of 0 gets a
    // first attempt.
    const int left = MillisecondsLeft(deadline);
    if (left == 0 || platform::WaitFor(handle_, platform::Readiness::Writable, left) <= 0) {
      return Sent::TimedOut;
    }
  }
  return Sent::All;
}

TcpSocket::Received TcpSocket::Receive(char* buffer, size_t capacity, size_t& size) {
  for (;;) {
    const long got = platform::ReceiveSome(handle_, buffer, capacity);
    if (got > 0) {
      size = static_cast<size_t>(got);
      return Received::Data;
    }
    if (got == 0) return Received::Closed;
    const platform::ErrorKind kind = platform::KindOf(platform::LastError());
    if (kind == platform::ErrorKind::Interrupted) continue;
    return kind == platform::ErrorKind::WouldBlock ? Received::Nothing : Received::Closed;
  }
}

bool TcpSocket::WaitReadable(int timeoutMs) {
  return platform::WaitFor(handle_, platform::Readiness::Readable, timeoutMs) > 0;
}

}  // namespace tolvane::network
