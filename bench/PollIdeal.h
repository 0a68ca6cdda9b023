#pragma once

#include "protocol/LinkWorker.h"

// What the worker's 100 ms poll allows a request, in poll periods: one poll reads the
// confirmation of "+++", the next the answer; a Read chains eight reads after the
// confirmation, and its exit from configuration mode takes one poll more. Every dialog's
// latency figure is judged against these.
namespace tolvane::bench {

inline constexpr double kIdealSinglePeriods = 2;
inline constexpr double kIdealReadLinePeriods = 9;
inline constexpr double kIdealReadExitPeriods = 10;

inline double Periods(double ms) {
  return ms / static_cast<double>(kPollPeriod.count());
}

}  // namespace tolvane::bench
