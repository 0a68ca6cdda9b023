/*
 * Fills a LineRates from the kernel's numeric speed fields; a failed ioctl leaves both rates at
 * -1.
 */
#include "PtyLineRate.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace tolvane::testing {

LineRates SlaveLineRates(int masterFd) {
  termios2 settings{};
  if (::ioctl(masterFd, TCGETS2, &settings) != 0) return {};
  return {static_cast<long>(settings.c_ispeed), static_cast<long>(settings.c_ospeed)};
}

}  // namespace tolvane::testing
