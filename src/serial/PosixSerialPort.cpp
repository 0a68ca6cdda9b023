#include "serial/PosixSerialPort.h"

#include <cerrno>
#include <chrono>

#include <poll.h>
#include <unistd.h>

#include "serial/SigpipeGuard.h"

namespace tolvane {
namespace {

using Clock = std::chrono::steady_clock;

// Waits until the device can take more bytes. False on time-out, on a poll error, and when the
// line reports a hang-up or an error: no room will ever come then, so there is no point in
// waiting out the deadline.
bool WaitWritable(int fd, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd watch{fd, POLLOUT, 0};
    const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    if ((watch.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
    return (watch.revents & POLLOUT) != 0;
  }
}

}  // namespace

void PosixSerialPort::Write(std::string_view bytes) {
  SigpipeGuard keepAlive;
  const int fd = handle_.Fd();
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + sent, bytes.size() - sent);
    if (written > 0) {
      sent += static_cast<size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      lost_ = lost_ || errno == EIO || errno == ENXIO || errno == ENODEV;  // after a hang-up
      return;
    }
    if (!WaitWritable(fd, deadline)) return;
  }
}

size_t PosixSerialPort::Poll(char* buffer, size_t capacity) {
  if (buffer == nullptr || capacity == 0) return 0;
  for (;;) {
    const ssize_t received = ::read(handle_.Fd(), buffer, capacity);
    if (received > 0) return static_cast<size_t>(received);
    if (received < 0 && errno == EINTR) continue;
    // Nothing waiting (EAGAIN, or 0 in raw mode), or a dead line (EIO, or 0 once hung up).
    const bool dead = received < 0 ? errno == EIO || errno == ENXIO || errno == ENODEV : HungUp();
    lost_ = lost_ || dead;
    return 0;
  }
}

bool PosixSerialPort::HungUp() const {
  pollfd watch{handle_.Fd(), POLLIN, 0};
  return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace tolvane
