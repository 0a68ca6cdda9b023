/*
 * Reads the kernel's termios2 settings, replaces the rate fields and writes the rest back as it
 * was.
 */
#include "serial/BaudRate.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace tolvane {

bool SetLineRate(int fd, int baud) {
  if (baud <= 0) return false;
  termios2 settings{};
  if (::ioctl(fd, TCGETS2, &settings) != 0) return false;
  // BOTHER makes the kernel take the numeric c_ospeed and c_ispeed; the bits shifted by IBSHIFT
  // govern the input side.
  settings.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  settings.c_ospeed = static_cast<speed_t>(baud);
  settings.c_ispeed = static_cast<speed_t>(baud);
  return ::ioctl(fd, TCSETS2, &settings) == 0;
}

int ReadLineRate(int fd) {
  termios2 settings{};
  if (::ioctl(fd, TCGETS2, &settings) != 0) return -1;
  return static_cast<int>(settings.c_ospeed);
}

}  // namespace tolvane
