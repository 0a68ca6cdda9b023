/*
 * Opens a pseudo-terminal master and runs the traffic and the settings calls through it; the slave
 * itself is opened here only to look for its exclusive mark. The master is non-blocking, so
 * receiving polls before it reads, and sending throws when the buffer is full. Failures throw,
 * except in KeepOwnSettings, which returns false.
 */
#include "Pty.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace tolvane::testing {

Pty::Pty(Slave lock) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0) throw std::runtime_error("posix_openpt failed");
  if (lock == Slave::Unlocked && ::unlockpt(master_) != 0) {
    throw std::runtime_error("unlockpt failed");
  }
  // The name can be had while the slave is still locked, so SlavePath() is set in both modes.
  const char* name = ::ptsname(master_);
  if (name == nullptr) throw std::runtime_error("ptsname failed");
  slavePath_ = name;
}

Pty::~Pty() { CloseMaster(); }

dev_t Pty::SlaveDevice() const {
  struct stat st {};
  if (::stat(slavePath_.c_str(), &st) != 0) throw std::runtime_error("stat slave failed");
  return st.st_rdev;
}

void Pty::CloseMaster() {
  if (master_ >= 0) ::close(master_);
  // The destructor calls this again; -1 keeps it from closing a descriptor number that has since
  // been given to something else.
  master_ = -1;
}

void Pty::SendToPort(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A full buffer fails with EAGAIN and throws here; only an interrupted write is tried again.
    if (written <= 0) throw std::runtime_error("write to master failed");
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

std::string Pty::ReceiveFromPort(size_t count, std::chrono::milliseconds limit) const {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + limit;
  std::string received;
  char chunk[4096];
  while (received.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd watch{master_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check, which ends the loop.
    if (::poll(&watch, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t got = ::read(master_, chunk, sizeof chunk);
    // A read takes whatever is waiting, so more than `count` bytes may be returned: asked for 3
    // with 10 waiting, it returns 10.
    if (got > 0) received.append(chunk, static_cast<size_t>(got));
  }
  return received;
}

unsigned long Pty::SlaveCflag() const {
  termios settings{};
  if (::tcgetattr(master_, &settings) != 0) throw std::runtime_error("tcgetattr failed");
  return settings.c_cflag;
}

void Pty::SetSlaveCflagBits(unsigned long bits) const {
  termios settings{};
  if (::tcgetattr(master_, &settings) != 0) throw std::runtime_error("tcgetattr failed");
  settings.c_cflag |= static_cast<tcflag_t>(bits);
  if (::tcsetattr(master_, TCSANOW, &settings) != 0) throw std::runtime_error("tcsetattr failed");
}

bool Pty::KeepOwnSettings(bool keep) const {
  termios locked{};
  if (keep) {
    termios settings{};
    if (::tcgetattr(master_, &settings) != 0) return false;
    // CSIZE is a mask over the size bits, so it is cleared before CS7 goes in.
    settings.c_cflag = (settings.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7;
    if (::tcsetattr(master_, TCSANOW, &settings) != 0) return false;
    locked.c_cflag = CSIZE | CBAUD;
  }
  // Set bits in `locked` freeze the matching settings, so CS7 has to be in place before this call.
  // With keep false the struct is all zero, which unlocks everything.
  return ::ioctl(master_, TIOCSLCKTRMIOS, &locked) == 0;
}

bool Pty::SlaveMarkedExclusive() const {
  const int fd = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == EBUSY) return true;
    throw std::runtime_error("cannot open slave");
  }
  // A privileged open succeeds in spite of the mark, so the mark itself has to be asked for.
  int exclusive = 0;
  const int result = ::ioctl(fd, TIOCGEXCL, &exclusive);
  ::close(fd);
  if (result != 0) throw std::runtime_error("TIOCGEXCL failed");
  return exclusive != 0;
}

}  // namespace tolvane::testing
