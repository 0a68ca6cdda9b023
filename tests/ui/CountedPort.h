#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "serial/SerialPort.h"

namespace tolvane::testing {

// How often the worker has looked at its port: a clock that runs at the worker's own pace,
// for tests that must show that enough polls have passed before they say nothing happened.
struct PollCount {
  std::atomic<std::uint64_t> started{0};
  std::atomic<std::uint64_t> ended{0};
  std::atomic<std::uint64_t> lastEmpty{0};  // the number (1, 2, ...) of the last poll that found nothing
};

// The dialog's port with every poll counted; writes and reads pass through unchanged. Without
// a port inside it stands for an idle line: it takes every write and never has anything.
class CountedPort : public SerialPort {
 public:
  CountedPort(std::unique_ptr<SerialPort> inner, std::shared_ptr<PollCount> count);

  void Write(std::string_view bytes) override;
  size_t Poll(char* buffer, size_t capacity) override;

 private:
  std::unique_ptr<SerialPort> inner_;
  std::shared_ptr<PollCount> count_;
};

}  // namespace tolvane::testing
