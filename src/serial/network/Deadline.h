#pragma once

#include <chrono>
#include <string>

#include "serial/NetworkPort.h"

// Time limits as the socket calls take them, and the trace lines every step may add.
namespace tolvane::network {

using Clock = std::chrono::steady_clock;

inline Clock::time_point DeadlineAfter(int milliseconds) {
  return Clock::now() + std::chrono::milliseconds(milliseconds);
}

// Whole milliseconds until `deadline`, rounded up; 0 once it has passed.
inline int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

inline void Tell(const PortEventSink& events, const std::string& line) {
  if (events) events(line);
}

}  // namespace tolvane::network
