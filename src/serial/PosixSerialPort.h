#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "serial/PortHandle.h"
#include "serial/SerialPort.h"

namespace tolvane {

// A configured terminal device. Reads never wait; writes wait for room at most
// kWriteTimeoutMs in all and give up at once on a line that has hung up. Destroying the
// object closes the device and releases its locks.
class PosixSerialPort : public SerialPort {
 public:
  explicit PosixSerialPort(PortHandle handle) : handle_(std::move(handle)) {}

  void Write(std::string_view bytes) override;
  size_t Poll(char* buffer, size_t capacity) override;

 private:
  PortHandle handle_;
};

}  // namespace tolvane
