#include "cli/Terminal.h"

#include <io.h>
#include <windows.h>

#include "cli/win32/WideText.h"

namespace tolvane::cli {

namespace {

// A console answers GetConsoleMode; a file, a pipe or NUL does not.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != FALSE;
}

}  // namespace

bool StandardErrorIsTerminal() {
  return IsConsole(GetStdHandle(STD_ERROR_HANDLE));
}

// Not every console takes escape sequences: spaces over what was shown blank it anywhere.
std::string LineEraser(size_t shown) {
  std::string eraser(shown + 2, ' ');
  eraser.front() = '\r';
  eraser.back() = '\r';
  return eraser;
}

// The C library's own console writes take the bytes in a code page of its choosing.
void WriteText(std::FILE* stream, std::string_view text) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  if (!IsConsole(handle)) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return;
  }
  std::fflush(stream);  // what the C library holds goes first
  const std::wstring wide = win32::Widened(text);
  DWORD written = 0;
  WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

}  // namespace tolvane::cli
