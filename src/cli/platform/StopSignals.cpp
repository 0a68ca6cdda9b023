#include "cli/platform/StopSignals.h"

#include <atomic>
#include <string>

#include "cli/words/ProgramName.h"

namespace tolvane::cli {
namespace {

// Written by a signal handler or the console's handler thread: a lock-free atomic is safe in
// both.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr std::string_view kSecondStop =
    ": stopped at once by a second signal; the module may still be in configuration mode\n";

}  // namespace

std::string_view SecondStopLine() {
  static const std::string line = std::string(kProgramName) + std::string(kSecondStop);
  return line;
}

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
