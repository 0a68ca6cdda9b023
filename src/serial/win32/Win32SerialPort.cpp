// The serial layer on the Win32 communications functions.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "serial/SerialPort.h"

namespace tolvane {

namespace {

// Enumeration and opening use different name prefixes; both accept COM numbers above 9.
std::string ProbeName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "\\\\?\\COM%d", number);
  return name;
}

std::string OpenName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "\\\\.\\COM%d", number);
  return name;
}

HANDLE OpenExclusive(const std::string& name) {
  return CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                     nullptr);
}

class Win32SerialPort final : public SerialPort {
 public:
  explicit Win32SerialPort(HANDLE handle) : handle_(handle) {}
  ~Win32SerialPort() override { CloseHandle(handle_); }
  Win32SerialPort(const Win32SerialPort&) = delete;
  Win32SerialPort& operator=(const Win32SerialPort&) = delete;

  void Write(std::string_view bytes) override {
    DWORD written = 0;
    WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }

  size_t Poll(char* buffer, size_t capacity) override {
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(capacity), &got, nullptr)) return 0;
    return got;
  }

 private:
  HANDLE handle_;
};

// Reads return at once with what is buffered; writes give up after the write time-out.
void SetTimeouts(HANDLE handle) {
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = 0;
  timeouts.ReadTotalTimeoutConstant = 0;
  timeouts.WriteTotalTimeoutMultiplier = 0;
  timeouts.WriteTotalTimeoutConstant = kWriteTimeoutMs;
  SetCommTimeouts(handle, &timeouts);
}

// Parity, stop bits and every other field keep what the port reported.
bool Configure(HANDLE handle, int baud) {
  SetTimeouts(handle);
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  GetCommState(handle, &dcb);
  dcb.DCBlength = sizeof dcb;
  dcb.BaudRate = static_cast<DWORD>(baud);
  dcb.ByteSize = 8;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fRtsControl = RTS_CONTROL_DISABLE;
  if (!SetCommState(handle, &dcb)) return false;
  return SetupComm(handle, 10000, 10000) != FALSE;
}

}  // namespace

PortLocations PortLocations::Default() { return {}; }

std::string DevicePathFor(const PortLocations&, int number) {
  if (number < 1 || number > kMaxComNumber) return {};
  return OpenName(number);
}

std::vector<PortInfo> EnumeratePorts(const PortLocations&, EnumerateStats* stats) {
  std::vector<PortInfo> found;
  for (int number = 1; number <= kMaxComNumber; ++number) {
    if (stats) ++stats->openAttempts;
    HANDLE handle = OpenExclusive(ProbeName(number));
    if (handle == INVALID_HANDLE_VALUE) continue;
    CloseHandle(handle);
    PortInfo info;
    info.number = number;
    info.devicePath = OpenName(number);
    found.push_back(std::move(info));
  }
  return found;
}

OpenStatus OpenPort(const PortLocations&, int number, int baud,
                    std::unique_ptr<SerialPort>& port) {
  HANDLE handle = OpenExclusive(OpenName(number));
  if (handle == INVALID_HANDLE_VALUE) return OpenStatus::OpenFailed;
  if (!Configure(handle, baud)) {
    CloseHandle(handle);
    return OpenStatus::ConfigFailed;
  }
  port = std::make_unique<Win32SerialPort>(handle);
  return OpenStatus::Opened;
}

}  // namespace tolvane
