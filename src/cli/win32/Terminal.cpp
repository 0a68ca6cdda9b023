#include "cli/Terminal.h"

#include <windows.h>

namespace tolvane::cli {

// A console answers GetConsoleMode; a file, a pipe or NUL does not.
bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != FALSE;
}

// Not every console takes escape sequences: spaces over what was shown blank it anywhere.
std::string LineEraser(size_t shown) {
  std::string eraser(shown + 2, ' ');
  eraser.front() = '\r';
  eraser.back() = '\r';
  return eraser;
}

}  // namespace tolvane::cli
