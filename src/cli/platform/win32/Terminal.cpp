#include "cli/platform/Terminal.h"

#include <io.h>
#include <windows.h>

#include "cli/platform/StopSignals.h"
#include "serial/win32/Utf16.h"

namespace tolvane::cli {

namespace {

// A console answers GetConsoleMode; a file, a pipe or NUL does not.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != FALSE;
}

// The console's echo off while it lives; lines are still read whole.
class EchoOff {
 public:
  explicit EchoOff(HANDLE input) : input_(input) {
    if (!GetConsoleMode(input_, &saved_)) return;
    const DWORD quiet = (saved_ | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~ENABLE_ECHO_INPUT;
    active_ = SetConsoleMode(input_, quiet) != FALSE;
  }
  ~EchoOff() {
    if (active_) SetConsoleMode(input_, saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  HANDLE input_;
  DWORD saved_ = 0;
  bool active_ = false;
};

}  // namespace

bool StandardErrorIsTerminal() {
  return IsConsole(GetStdHandle(STD_ERROR_HANDLE));
}

bool StandardInputIsTerminal() {
  return IsConsole(GetStdHandle(STD_INPUT_HANDLE));
}

std::optional<size_t> OutputTerminalColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return std::nullopt;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  if (columns <= 0) return std::nullopt;
  return static_cast<size_t>(columns);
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
  const std::wstring wide = tolvane::win32::Utf16FromUtf8(text);
  DWORD written = 0;
  WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

std::optional<std::string> ReadHiddenLine(std::string_view prompt, std::string& error) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  std::wstring line;
  bool ended = false;
  {
    // Echo goes off before the prompt shows: nothing typed after it is ever shown.
    const EchoOff quiet(input);
    WriteText(stderr, prompt);
    wchar_t buffer[256];
    while (!ended && !StopRequested()) {
      DWORD got = 0;
      if (!ReadConsoleW(input, buffer, 256, &got, nullptr) || got == 0) break;
      line.append(buffer, got);
      ended = line.find(L'\n') != std::wstring::npos;
    }
  }
  WriteText(stderr, "\n");  // the line end typed was not shown
  if (StopRequested()) {
    error = "stopped by " + StopSignalName() + " before the code was typed";
    return std::nullopt;
  }
  if (!ended && line.empty()) {
    error = "no code was typed: the input ended";
    return std::nullopt;
  }
  while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
  return tolvane::win32::Utf8FromUtf16(line);
}

}  // namespace tolvane::cli
