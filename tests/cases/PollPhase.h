#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "model/ContextLock.h"
#include "model/LinkContext.h"
#include "serial/SerialPort.h"

// A click timed against the worker's polls, for the cases that press a button at a chosen
// moment of the poll period: the dialog's port, wrapped, tells when each poll begins. No
// toolkit here: every front end's runner uses it.
namespace tolvane::cases {

class PollStarts {
 public:
  using Clock = std::chrono::steady_clock;

  void Began() {
    {
      std::lock_guard hold(mutex_);
      ++count_;
      last_ = Clock::now();
    }
    began_.notify_all();
  }

  // Waits until a poll begins after the call, then until `phase` after its start. False when
  // no poll began within `limit`.
  bool AwaitPhase(std::chrono::milliseconds phase, std::chrono::milliseconds limit) {
    std::unique_lock hold(mutex_);
    const std::uint64_t seen = count_;
    if (!began_.wait_for(hold, limit, [&] { return count_ != seen; })) return false;
    const Clock::time_point at = last_ + phase;
    hold.unlock();
    std::this_thread::sleep_until(at);
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable began_;
  std::uint64_t count_ = 0;
  Clock::time_point last_{};
};

// The dialog's port with the start of every poll told; writes and reads pass through.
class PollTimedPort : public SerialPort {
 public:
  PollTimedPort(std::unique_ptr<SerialPort> inner, std::shared_ptr<PollStarts> starts)
      : inner_(std::move(inner)), starts_(std::move(starts)) {}

  void Write(std::string_view bytes) override { inner_->Write(bytes); }
  size_t Poll(char* buffer, size_t capacity) override {
    starts_->Began();
    return inner_->Poll(buffer, capacity);
  }

 private:
  std::unique_ptr<SerialPort> inner_;
  std::shared_ptr<PollStarts> starts_;
};

// Wraps the open port of `ctx` so that its polls are told; null when no port is open.
inline std::shared_ptr<PollStarts> WatchPolls(LinkContext& ctx) {
  auto starts = std::make_shared<PollStarts>();
  ContextLock hold(ctx.mutex);
  if (!ctx.portOpen || !ctx.hPort) return nullptr;
  ctx.hPort = std::make_unique<PollTimedPort>(std::move(ctx.hPort), starts);
  return starts;
}

}  // namespace tolvane::cases
