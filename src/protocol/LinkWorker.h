#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "protocol/LinkEngine.h"

namespace tolvane {

inline constexpr std::chrono::milliseconds kPollPeriod{100};

// The worker thread: LinkWorkerProc runs the engine's poll step, then pauses one poll
// period, until told to stop. Stop wakes the pause at once and joins.
class LinkWorker {
 public:
  LinkWorker(LinkContext& ctx, DialogOps& dialog);
  ~LinkWorker();  // stops and joins
  LinkWorker(const LinkWorker&) = delete;
  LinkWorker& operator=(const LinkWorker&) = delete;

  void Start();
  // Asks the loop to end after its current pass and waits for it. Safe to call twice.
  void Stop();
  bool running() const;

 private:
  void LinkWorkerProc();

  LinkEngine engine_;
  std::thread thread_;
  mutable std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stopRequested_ = false;
};

}  // namespace tolvane
