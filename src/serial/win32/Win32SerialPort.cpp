#include "serial/win32/Win32SerialPort.h"

#include <algorithm>

namespace tolvane {

Win32SerialPort::~Win32SerialPort() { CloseHandle(handle_); }

// One write; the port's write time-out bounds it. Its result is of no use to the caller: a
// dead line shows up as a module that stays silent.
void Win32SerialPort::Write(std::string_view bytes) {
  DWORD written = 0;
  WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// The read time-outs make ReadFile hand back what is buffered without waiting.
size_t Win32SerialPort::Poll(char* buffer, size_t capacity) {
  const DWORD wanted = static_cast<DWORD>(std::min<size_t>(capacity, MAXDWORD));
  DWORD got = 0;
  if (!ReadFile(handle_, buffer, wanted, &got, nullptr)) return 0;
  return got;
}

}  // namespace tolvane
