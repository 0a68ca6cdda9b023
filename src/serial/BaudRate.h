#pragma once

// The line rate of an open terminal, set and read as a plain number of bits per second, so
// rates without a classic constant (14400, 56000, 128000) work like any other. Kept apart
// from <termios.h>, whose declarations clash with the kernel's header this needs.
namespace tolvane {

// Asks for `baud` on both directions; false when the request itself is refused.
bool SetLineRate(int fd, int baud);

// The output rate the driver reports now, or -1 when it cannot be read. A driver that
// cannot produce a rate reports the one it chose instead.
int ReadLineRate(int fd);

}  // namespace tolvane
