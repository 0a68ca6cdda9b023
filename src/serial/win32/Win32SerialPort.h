#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "serial/SerialPort.h"

namespace tolvane {

// An open COM port: a synchronous, exclusively opened handle whose reads return at once.
// Closing the port closes the handle.
class Win32SerialPort final : public SerialPort {
 public:
  explicit Win32SerialPort(HANDLE handle) : handle_(handle) {}
  ~Win32SerialPort() override;
  Win32SerialPort(const Win32SerialPort&) = delete;
  Win32SerialPort& operator=(const Win32SerialPort&) = delete;

  void Write(std::string_view bytes) override;
  size_t Poll(char* buffer, size_t capacity) override;
  bool Lost() const override { return lost_; }

 private:
  HANDLE handle_;
  bool lost_ = false;  // a read or write failed: the device is gone
};

}  // namespace tolvane
