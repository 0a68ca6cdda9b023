// One port enumeration of the Windows build under Wine, COM1 to COM2048, as the dialog makes
// it at start-up and at every Refresh: the median of several, with the ports found and the
// open attempts. Shown beside the start-up figure, whose cost it is part of.
//   tolvane-bench-win32-enumerate [REPETITIONS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Median.h"
#include "serial/SerialPort.h"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const tolvane::PortLocations where = tolvane::PortLocations::Default();
  std::vector<double> ms;
  tolvane::EnumerateStats stats;
  size_t found = 0;
  tolvane::EnumeratePorts(where);  // unmeasured, so that every measured one starts warm
  for (int i = 0; i < repetitions; ++i) {
    const Clock::time_point start = Clock::now();
    found = tolvane::EnumeratePorts(where, &stats).size();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::printf(
      "  Enumeration under Wine, COM1 to COM%d: %.1f ms (median of %d; min %.1f, max "
      "%.1f), %d open attempts, %zu ports found\n",
      tolvane::kMaxComNumber, tolvane::bench::Median(ms), repetitions,
      *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()),
      stats.openAttempts, found);
  return 0;
}
