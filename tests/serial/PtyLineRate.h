#pragma once

// Reads the slave's line rates from its master, through the kernel's own termios2 call; kept
// apart from <termios.h>, whose declarations clash with that header.
namespace tolvane::testing {

struct LineRates {
  long input = -1;
  long output = -1;
};

LineRates SlaveLineRates(int masterFd);

}  // namespace tolvane::testing
