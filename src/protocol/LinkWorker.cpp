#include "protocol/LinkWorker.h"

#include <algorithm>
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
  // Polls are due one period apart, counted from when each was due rather than from when it
  // ran: neither the poll's own work nor a late wake-up stretches the period, so a request
  // takes the number of periods its exchange needs. A poll that overran is not made up with
  // a burst. The loop keeps this pace while no port is open as well; Stop cuts a wait short.
  auto due = std::chrono::steady_clock::now();
  while (!stopRequested_) {
    hold.unlock();
    engine_.PollOnce();
    hold.lock();
    due += kPollPeriod;
    due = std::max(due, std::chrono::steady_clock::now());
    stopSignal_.wait_until(hold, due, [this] { return stopRequested_; });
  }
}

}  // namespace tolvane
