#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace tolvane::testing {

// Long enough for any exchange the tests wait for (a silent step takes about 1.6 s); only a
// fault waits it out.
inline constexpr std::chrono::milliseconds kPatience{20000};

// Checks `condition` every few milliseconds until it holds (true) or `limit` has passed
// (false). For tests without an event loop to run meanwhile; the Qt and Win32 dialog tests
// have their own, which keep their loops turning.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace tolvane::testing
