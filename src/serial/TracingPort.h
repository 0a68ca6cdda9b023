#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "serial/SerialPort.h"

namespace tolvane {

// Told about every byte that passes the port, in the order it passes.
class WireObserver {
 public:
  virtual ~WireObserver() = default;
  virtual void OnSent(std::string_view bytes) = 0;
  virtual void OnReceived(std::string_view bytes) = 0;
};

// A serial port that shows its traffic to an observer and otherwise behaves exactly like the
// port it wraps: the engine writes and polls through it unchanged.
class TracingPort : public SerialPort {
 public:
  TracingPort(std::unique_ptr<SerialPort> inner, WireObserver& observer)
      : inner_(std::move(inner)), observer_(observer) {}

  void Write(std::string_view bytes) override {
    observer_.OnSent(bytes);
    inner_->Write(bytes);
  }

  size_t Poll(char* buffer, size_t capacity) override {
    const size_t received = inner_->Poll(buffer, capacity);
    if (received > 0) observer_.OnReceived({buffer, received});
    return received;
  }

  bool Lost() const override { return inner_->Lost(); }

 private:
  std::unique_ptr<SerialPort> inner_;
  WireObserver& observer_;
};

}  // namespace tolvane
