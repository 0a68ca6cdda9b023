#include "module-sim/PseudoTerminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "module-sim/TtySpeed.h"

namespace tolvane {

namespace {

std::string Failure(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

bool MakeRaw(int fd) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return false;
  cfmakeraw(&tio);  // blocking reads wait for a byte, so `cat` on the port works
  return tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

bool PseudoTerminal::Open(int baud, std::string& error) {
  Close();
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0) {
    error = Failure("posix_openpt");
    return false;
  }
  std::array<char, 128> name{};
  if (grantpt(master_) != 0 || unlockpt(master_) != 0 ||
      ptsname_r(master_, name.data(), name.size()) != 0) {
    error = Failure("pseudo-terminal set-up");
    Close();
    return false;
  }
  slavePath_ = name.data();
  slaveHold_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slaveHold_ < 0 || !MakeRaw(slaveHold_) || !SetTtyBaudRate(slaveHold_, baud)) {
    error = Failure(("preparing " + slavePath_).c_str());
    Close();
    return false;
  }
  return true;
}

void PseudoTerminal::Close() {
  if (slaveHold_ >= 0) close(slaveHold_);
  if (master_ >= 0) close(master_);
  slaveHold_ = -1;
  master_ = -1;
  slavePath_.clear();
}

int PseudoTerminal::SlaveBaudRate() const { return master_ < 0 ? 0 : TtyBaudRate(master_); }

void PseudoTerminal::ReleaseStaleExclusive() {
  if (slaveHold_ < 0) return;
  int exclusive = 0;
  if (ioctl(slaveHold_, TIOCGEXCL, &exclusive) != 0 || exclusive == 0) return;
  // The PC program locks the port while it has it open; a lock we can take means it is gone.
  if (flock(slaveHold_, LOCK_EX | LOCK_NB) != 0) return;
  ioctl(slaveHold_, TIOCNXCL);
  flock(slaveHold_, LOCK_UN);
}

}  // namespace tolvane
