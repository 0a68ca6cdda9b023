#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "serial/SerialPort.h"

namespace tolvane {

// A serial port for unit tests. Like a real line, Poll returns everything queued so far, up to
// its capacity, however it was queued (several reads merge, a long one splits); the contract
// test runs the same cases on it and on a pseudo-terminal. Every write is recorded as it was
// made. Unlike a real line, a write never waits.
class FakePort : public SerialPort {
 public:
  void Write(std::string_view bytes) override;
  size_t Poll(char* buffer, size_t capacity) override;

  void QueueRead(std::string_view bytes);
  std::vector<std::string> writes() const;
  void ClearWrites();
  size_t queuedReads() const;  // queued reads not yet wholly taken
  size_t bufferedBytes() const;
  // Calls of Poll so far, answered or not: a test that asserts nothing was read waits for
  // a number of these first.
  size_t polls() const;
  // Called after each write is recorded, e.g. to queue a module's answer to it.
  void SetOnWrite(std::function<void(std::string_view)> onWrite);

 private:
  mutable std::mutex mutex_;
  std::deque<std::string> reads_;
  std::vector<std::string> writes_;
  size_t polls_ = 0;
  std::function<void(std::string_view)> onWrite_;
};

}  // namespace tolvane
