#include "serial/win32/Win32SerialPort.h"

#include <algorithm>

namespace tolvane {

Win32SerialPort::~Win32SerialPort() { CloseHandle(handle_); }

// One write; the port's write time-out bounds it.
void Win32SerialPort::Write(std::string_view bytes) {
  DWORD written = 0;
  // A time-out returns success with less written; a failure means the device is gone.
  if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
    lost_ = true;
  }
}

// The read time-outs make ReadFile hand back what is buffered without waiting.
size_t Win32SerialPort::Poll(char* buffer, size_t capacity) {
  const DWORD wanted = static_cast<DWORD>(std::min<size_t>(capacity, MAXDWORD));
  DWORD got = 0;
  // The read returns at once whatever is buffered; it fails only once the device is gone.
  if (!ReadFile(handle_, buffer, wanted, &got, nullptr)) {
    lost_ = true;
    return 0;
  }
  return got;
}

}  // namespace tolvane
