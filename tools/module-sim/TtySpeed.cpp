/*
 * Reads and sets a terminal's baud rate as a plain integer through the termios2 ioctls. Setting is
 * a read-modify-write, so the terminal's other settings are kept. Failure shows only in the return
 * value, 0 or false.
 */
#include "module-sim/TtySpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <array>
#include <utility>

namespace tolvane {

namespace {

// Classic rate constants, for a terminal whose driver left the numeric rate unset.
constexpr std::array<std::pair<unsigned, int>, 8> kClassicRates{{
    {B9600, 9600},
    {B19200, 19200},
    {B38400, 38400},
    {B57600, 57600},
    {B115200, 115200},
    {B230400, 230400},
    {B4800, 4800},
    {B2400, 2400},
}};

int RateFromConstant(unsigned cbaud) {
  for (const auto& [constant, rate] : kClassicRates) {
    if (constant == cbaud) return rate;
  }
  return 0;
}

}  // namespace

int TtyBaudRate(int fd) {
  struct termios2 tio {};
  if (ioctl(fd, TCGETS2, &tio) != 0) return 0;
  if (tio.c_ospeed != 0) return static_cast<int>(tio.c_ospeed);
  return RateFromConstant(tio.c_cflag & CBAUD);
}

bool SetTtyBaudRate(int fd, int rate) {
  struct termios2 tio {};
  if (rate <= 0 || ioctl(fd, TCGETS2, &tio) != 0) return false;
  tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  // BOTHER tells the kernel to use the numeric speed fields instead of a rate constant.
  tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  tio.c_ispeed = static_cast<speed_t>(rate);
  tio.c_ospeed = static_cast<speed_t>(rate);
  if (ioctl(fd, TCSETS2, &tio) != 0) return false;
  // A driver may accept the call yet settle on another rate, so read it back.
  return TtyBaudRate(fd) == rate;
}

}  // namespace tolvane
