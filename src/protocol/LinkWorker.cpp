#include "protocol/LinkWorker.h"

#include <chrono>

namespace tolvane {

LinkWorker::LinkWorker(LinkContext& ctx, DialogOps& dialog) : engine_(ctx, dialog) {}

LinkWorker::~LinkWorker() {
  Stop();
}

void LinkWorker::Start() {
  if (thread_.joinable()) return;
  {
    std::lock_guard hold(stopMutex_);
    stopRequested_ = false;
  }
  thread_ = std::thread(&LinkWorker::LinkWorkerProc, this);
}

void LinkWorker::Stop() {
  {
    std::lock_guard hold(stopMutex_);
    stopRequested_ = true;
  }
  stopSignal_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool LinkWorker::running() const {
  return thread_.joinable();
}

void LinkWorker::LinkWorkerProc() {
  engine_.Start();
  std::unique_lock hold(stopMutex_);
  while (!stopRequested_) {
    const auto pollStarted = std::chrono::steady_clock::now();
    hold.unlock();
    engine_.PollOnce();
    hold.lock();
    // Polls start one period apart, so the poll's own work does not stretch the period and
    // a request takes the number of periods its exchange needs. The wait is taken on every
    // pass, also while no port is open; a poll that overran is not made up. Stop cuts it short.
    stopSignal_.wait_until(hold, pollStarted + kPollPeriod, [this] { return stopRequested_; });
  }
}

}  // namespace tolvane
