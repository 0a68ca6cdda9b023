#pragma once

namespace tolvane {

class LineControl;

// Configures a freshly opened port: DTR and RTS off, a raw 8-bit line with the port's own
// parity and stop bits, and `baud` in both directions. False when any step fails or the
// driver settles on another rate; the caller then closes the port.
bool ConfigurePort(LineControl& line, int baud);
bool ConfigurePort(int fd, int baud);

}  // namespace tolvane
