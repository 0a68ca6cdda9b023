#include "cli/StopSignals.h"

#include <atomic>

namespace tolvane::cli {
namespace {

// Written by a signal handler or the console's handler thread: a lock-free atomic is safe in
// both.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void RecordStop(int signal) {
  int none = 0;
  stopSignal.compare_exchange_strong(none, signal);
}

int StopSignal() {
  return stopSignal.load();
}

bool StopRequested() {
  return StopSignal() != 0;
}

int StopExitStatus() {
  return 128 + StopSignal();
}

}  // namespace tolvane::cli
