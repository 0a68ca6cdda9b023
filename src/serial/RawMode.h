#pragma once

#include <termios.h>

namespace tolvane {

// Turns the settings into a raw 8-bit line: no echo, no line editing, no signal characters,
// no CR/LF translation either way, no flow control of either kind, reads that never wait.
// Parity and stop bits are left as the port had them, which is why cfmakeraw() is not used:
// it clears parity.
void ApplyRawMode(termios& settings);

}  // namespace tolvane
