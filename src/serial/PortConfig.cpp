#include "serial/PortConfig.h"

#include "serial/TerminalLine.h"

namespace tolvane {

bool ConfigurePort(LineControl& line, int baud) {
  if (baud <= 0) return false;
  // The kernel raises DTR and RTS when a port is opened, and again when its rate leaves 0
  // (a port that an earlier program left at rate 0): drop them at once, and once more after
  // the rate is set, so that they stay down whatever the port was left at.
  if (!line.DropModemLines()) return false;
  if (!line.MakeRaw()) return false;
  if (!line.SetRate(baud)) return false;
  if (!line.DropModemLines()) return false;
  return line.Rate() == baud;
}

bool ConfigurePort(int fd, int baud) {
  TerminalLine line(fd);
  return ConfigurePort(line, baud);
}

}  // namespace tolvane
