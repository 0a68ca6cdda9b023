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
  bool Lost() const override { return lost_; }

 private:
  // Whether the line has hung up: a hung-up terminal reads as empty, so it is asked.
  bool HungUp() const;

  PortHandle handle_;
  bool lost_ = false;
};

}  // namespace tolvane
