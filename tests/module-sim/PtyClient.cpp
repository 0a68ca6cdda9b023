/*
 * Talks to a terminal line through a raw, non-blocking descriptor, with poll doing the waiting
 * against steady-clock deadlines. ReadChunk is the basic step, one wait and one read, and the
 * longer reads repeat it. If opening or setting the rate fails, the constructor leaves fd_ at -1,
 * so callers check isOpen() first.
 */
#include "PtyClient.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "module-sim/TtySpeed.h"

namespace tolvane::testing {

namespace {
using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point deadline) {
  // Rounding up keeps the last fraction of a millisecond from becoming a zero timeout and a busy
  // loop: 0.3 ms left gives 1, a passed deadline gives 0.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}
}  // namespace

PtyClient::PtyClient(const std::string& path, int baud) {
  fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return;
  termios tio{};
  tcgetattr(fd_, &tio);
  cfmakeraw(&tio);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  tcsetattr(fd_, TCSANOW, &tio);
  if (!SetBaud(baud)) {
    close(fd_);
    fd_ = -1;
  }
}

PtyClient::~PtyClient() {
  if (fd_ >= 0) close(fd_);
}

bool PtyClient::SetBaud(int baud) { return SetTtyBaudRate(fd_, baud); }

void PtyClient::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

bool PtyClient::WaitReadable(Clock::time_point deadline) {
  pollfd fd{fd_, POLLIN, 0};
  const int ready = poll(&fd, 1, MillisecondsUntil(deadline));
  return ready > 0 && (fd.revents & POLLIN) != 0;
}

std::string PtyClient::ReadChunk(std::chrono::milliseconds limit) {
  std::array<char, 65536> buffer{};
  if (!WaitReadable(Clock::now() + limit)) return {};
  const ssize_t got = read(fd_, buffer.data(), buffer.size());
  return got > 0 ? std::string(buffer.data(), static_cast<size_t>(got)) : std::string();
}

std::string PtyClient::ReadFor(std::chrono::milliseconds window) {
  const Clock::time_point deadline = Clock::now() + window;
  std::string text;
  while (Clock::now() < deadline) {
    if (!WaitReadable(deadline)) break;
    const std::string chunk = ReadChunk(0ms);
    // The wait has just reported data, so an empty chunk means the read failed or the line ended;
    // going on would spin until the deadline.
    if (chunk.empty()) break;
    text += chunk;
  }
  return text;
}

std::string PtyClient::ReadAnswer(std::chrono::milliseconds limit,
                                  std::chrono::milliseconds quiet) {
  std::string text = ReadChunk(limit);
  if (text.empty()) return text;
  // Stops only after a full window without bytes. With 80 ms windows and a byte 50 ms into the
  // first, the second window stays empty and the call returns after about 160 ms.
  for (std::string more = ReadFor(quiet); !more.empty(); more = ReadFor(quiet)) text += more;
  return text;
}

std::string PtyClient::ReadBytes(size_t count, std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  std::string text;
  while (text.size() < count && Clock::now() < deadline) {
    // A chunk takes whatever is waiting, so the result can be longer than `count`.
    text += ReadChunk(std::chrono::milliseconds(MillisecondsUntil(deadline)));
  }
  return text;
}

std::string PtyClient::Ask(std::string_view command, std::chrono::milliseconds limit) {
  Send(command);
  return ReadAnswer(limit);
}

bool PtyClient::WaitForHangup(std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  std::array<char, 4096> buffer{};
  while (Clock::now() < deadline) {
    pollfd fd{fd_, POLLIN, 0};
    if (poll(&fd, 1, std::min(MillisecondsUntil(deadline), 50)) < 0) return false;
    if ((fd.revents & (POLLHUP | POLLERR)) != 0) return true;
    // Waiting bytes are read and thrown away; left in place, they would make each poll return at
    // once and hide the end of the stream behind them.
    if ((fd.revents & POLLIN) != 0) {
      const ssize_t got = read(fd_, buffer.data(), buffer.size());
      if (got == 0 || (got < 0 && errno == EIO)) return true;
    }
  }
  return false;
}

}  // namespace tolvane::testing
