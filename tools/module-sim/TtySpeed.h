#pragma once

// The baud rate of a terminal, any integer rate included (14400, 56000, 128000 have no classic
// constant). Kept apart from <termios.h> users: the kernel's termios2 header clashes with it.
namespace tolvane {

// The output rate set on the terminal behind `fd`; for a pseudo-terminal master this is the
// rate its slave side was given. 0 when it cannot be read.
int TtyBaudRate(int fd);

// Sets both directions of the terminal behind `fd` to `rate`. False when refused.
bool SetTtyBaudRate(int fd, int rate);

}  // namespace tolvane
