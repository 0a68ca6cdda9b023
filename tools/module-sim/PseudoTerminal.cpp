#include "module-sim/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "module-sim/TtySpeed.h"
#include "module-sim/SystemFailure.h"

namespace tolvane {

namespace {

bool MakeRaw(int fd) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return false;
  cfmakeraw(&tio);  // blocking reads wait for a byte, so `cat` on the port works
  return tcsetattr(fd, TCSANOW, &tio) == 0;
}

int OpenSlave(const std::string& path) {
  return open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

bool PseudoTerminal::Open(int baud, std::string& error) {
  Close();
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0) {
    error = SystemFailure("posix_openpt");
    return false;
  }
  std::array<char, 128> name{};
  if (grantpt(master_) != 0 || unlockpt(master_) != 0 ||
      ptsname_r(master_, name.data(), name.size()) != 0) {
    error = SystemFailure("pseudo-terminal set-up");
    Close();
    return false;
  }
  slavePath_ = name.data();
  // The settings are made through a slave descriptor that is closed again at once: they stay
  // with the line as long as the master is open.
  const int slave = OpenSlave(slavePath_);
  const bool prepared = slave >= 0 && MakeRaw(slave) && SetTtyBaudRate(slave, baud);
  if (!prepared) error = SystemFailure("preparing " + slavePath_);
  if (slave >= 0) close(slave);
  if (!prepared) Close();
  return prepared;
}

PseudoTerminal& PseudoTerminal::operator=(PseudoTerminal&& other) noexcept {
  if (this != &other) {
    Close();
    master_ = std::exchange(other.master_, -1);
    slavePath_ = std::move(other.slavePath_);
    other.slavePath_.clear();
  }
  return *this;
}

void PseudoTerminal::Close() {
  if (master_ >= 0) close(master_);
  master_ = -1;
  slavePath_.clear();
}

bool PseudoTerminal::SlaveInUse() const {
  if (master_ < 0) return false;
  pollfd watch{master_, 0, 0};
  return poll(&watch, 1, 0) >= 0 && (watch.revents & POLLHUP) == 0;
}

int PseudoTerminal::SlaveBaudRate() const { return master_ < 0 ? 0 : TtyBaudRate(master_); }

PseudoTerminal::StaleMark PseudoTerminal::LiftStaleExclusive() {
  if (master_ < 0) return StaleMark::None;
  const int slave = OpenSlave(slavePath_);
  if (slave < 0) {
    // Refused for a mark: a program that opened the line since the last look owns it, and the
    // master shows that program there. Only a mark nobody is there for is stuck.
    const bool marked = errno == EBUSY;
    return marked && !SlaveInUse() ? StaleMark::Stuck : StaleMark::None;
  }
  StaleMark result = StaleMark::None;
  int exclusive = 0;
  // The PC program locks the port while it has it open; a lock we can take means it is gone.
  if (ioctl(slave, TIOCGEXCL, &exclusive) == 0 && exclusive != 0 &&
      flock(slave, LOCK_EX | LOCK_NB) == 0) {
    ioctl(slave, TIOCNXCL);
    result = StaleMark::Lifted;
  }
  close(slave);  // also lets go of the lock
  return result;
}

}  // namespace tolvane
