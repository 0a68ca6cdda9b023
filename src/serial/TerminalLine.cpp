#include "serial/TerminalLine.h"

#include <cerrno>

#include <sys/ioctl.h>
#include <termios.h>

#include "serial/BaudRate.h"
#include "serial/RawMode.h"

namespace tolvane {
namespace {

constexpr tcflag_t kRawLocalFlags = ECHO | ICANON | ISIG | IEXTEN;
constexpr tcflag_t kRawInputFlags = ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY;

// tcsetattr() succeeds when any part of the request was taken; check the parts that decide
// whether bytes pass untouched.
bool TookRawMode(int fd) {
  termios now{};
  if (::tcgetattr(fd, &now) != 0) return false;
  return (now.c_lflag & kRawLocalFlags) == 0 && (now.c_iflag & kRawInputFlags) == 0 &&
         (now.c_oflag & OPOST) == 0 && (now.c_cflag & CSIZE) == CS8 &&
         (now.c_cflag & CRTSCTS) == 0 && now.c_cc[VMIN] == 0 && now.c_cc[VTIME] == 0;
}

}  // namespace

// Pseudo-terminals and some adapters have no modem lines and say so with ENOTTY or EINVAL;
// there is nothing to drop then. Any other failure means the port is not what it seems.
bool TerminalLine::DropModemLines() {
  int lines = TIOCM_DTR | TIOCM_RTS;
  if (::ioctl(fd_, TIOCMBIC, &lines) == 0) return true;
  return errno == ENOTTY || errno == EINVAL;
}

bool TerminalLine::MakeRaw() {
  termios settings{};
  if (::tcgetattr(fd_, &settings) != 0) return false;
  ApplyRawMode(settings);
  return ::tcsetattr(fd_, TCSANOW, &settings) == 0 && TookRawMode(fd_);
}

bool TerminalLine::SetRate(int baud) { return SetLineRate(fd_, baud); }

int TerminalLine::Rate() { return ReadLineRate(fd_); }

}  // namespace tolvane
