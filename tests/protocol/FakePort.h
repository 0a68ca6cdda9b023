#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "model/LinkContext.h"
#include "serial/SerialPort.h"

namespace tolvane {

// A serial port for unit tests. Like a real line, Poll returns everything queued so far, up to
// its capacity, however it was queued (several reads merge, a long one splits), and a write
// waits while the module takes nothing more: it ends when the module has taken all of it, or
// at its time-out with only what was taken delivered. The contract test runs the same cases
// on it and on a pseudo-terminal. Each write is recorded as the module received it.
class FakePort : public SerialPort {
 public:
  // Puts a new fake port into `ctx` as its open port; the context owns it.
  static FakePort& OpenIn(LinkContext& ctx);

  void Write(std::string_view bytes) override;
  size_t Poll(char* buffer, size_t capacity) override;

  void QueueRead(std::string_view bytes);
  // What each write delivered, in order; a write that delivered nothing leaves no entry.
  std::vector<std::string> writes() const;
  void ClearWrites();
  size_t queuedReads() const;  // queued reads not yet wholly taken
  size_t bufferedBytes() const;
  // Calls of Poll so far, answered or not: a test that asserts nothing was read waits for
  // a number of these first.
  size_t polls() const;
  // Called after each write is recorded, with what it delivered, e.g. to queue a module's
  // answer to it.
  void SetOnWrite(std::function<void(std::string_view)> onWrite);

  // The module stops reading once it has taken `room` more bytes; writes then wait.
  void StallModule(size_t room = 0);
  // The module reads again and takes everything: waiting writes go on and complete.
  void ResumeModule();
  // How long a write waits for the module in all; kWriteTimeoutMs unless a test shortens it.
  void SetWriteTimeout(std::chrono::milliseconds timeout);
  // Ends the wait of every write waiting now as if its time-out had passed.
  void ExpireWaitingWrites();
  size_t waitingWrites() const;  // writes waiting for the module right now
  size_t timedOutWrites() const;  // writes that gave up at their time-out so far

 private:
  // Hands the module what it takes of `bytes` now; returns how many it took. Caller holds mutex_.
  size_t Deliver(std::string_view bytes);

  mutable std::mutex mutex_;
  std::condition_variable moduleRead_;
  std::deque<std::string> reads_;
  std::vector<std::string> writes_;
  size_t polls_ = 0;
  std::function<void(std::string_view)> onWrite_;
  bool stalled_ = false;
  size_t room_ = 0;  // while stalled: how much more the module takes
  std::chrono::milliseconds writeTimeout_{kWriteTimeoutMs};
  std::uint64_t expiries_ = 0;
  size_t waiting_ = 0;
  size_t timedOut_ = 0;
};

}  // namespace tolvane
