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
  // ran: the poll's own work does not stretch the period, so a request takes the number of
  // periods its exchange needs. A poll that woke late is not followed by another at once: the
  // next one is a whole period after it, so that the line has had a period to bring the rest of
  // an answer before a poll that finds nothing judges it. The loop keeps this pace while no port
  // is open as well; Stop cuts a wait short.
  auto due = std::chrono::steady_clock::now();
  while (!stopRequested_) {
    hold.unlock();
    const auto began = std::chrono::steady_clock::now();
    engine_.PollOnce();
    hold.lock();
    due = std::max(due, began) + kPollPeriod;
    stopSignal_.wait_until(hold, due, [this] { return stopRequested_; });
  }
}

}  // namespace tolvane
