// Idle cost of the Win32 dialog under Wine: the real dialog with a module simulator's port
// open and nothing happening; it measures its own CPU time while it idles:
//   tolvane-bench-win32-idle <com> <baud> [--seconds S] [--sim-pid PID] [--server-pid PID]
//                            [--smoke]
// The dialog runs on a UI thread of its own, opened with the clicks a user makes (the dialog
// tests' harness); the program's main thread sleeps meanwhile. The time is cut into six
// windows, as the Linux figure cuts it; the figure is the process's CPU time over the wall
// time (GetProcessTimes, all threads), with the median window. (Each thread's share is left
// out: under Wine 8 the threads' times from GetThreadTimes did not add up to the process's.) With
// the Linux process ids of the simulator and of the Wine server, their shares over the same time
// are reported too: the server works for the dialog at each of its waits, and is not counted
// in the figure. --smoke idles for two seconds, to see that the benchmark still runs.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ClickRig.h"
#include "Median.h"
#include "ProcessCpu.h"

namespace {

using namespace tolvane::bench;
using namespace tolvane::bench::win32;

constexpr int kWindows = 6;

struct Options {
  int com = 0;
  int baud = 0;
  double seconds = 60;
  std::string simPid;
  std::string serverPid;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  options.com = std::atoi(argv[1]);
  options.baud = std::atoi(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--smoke") {
      options.seconds = 2;
      continue;
    }
    if (i + 1 == argc) break;
    const char* value = argv[++i];
    if (flag == "--seconds") options.seconds = std::atof(value);
    if (flag == "--sim-pid") options.simPid = value;
    if (flag == "--server-pid") options.serverPid = value;
  }
  return options;
}

// CPU seconds of the processes watched, at one moment: this one, the simulator, the Wine
// server (negative: not watched).
struct Sample {
  std::chrono::steady_clock::time_point at;
  double own = 0;
  double sim = -1;
  double server = -1;
};

Sample Take(const Options& options) {
  Sample s;
  s.at = std::chrono::steady_clock::now();
  s.own = OwnCpuSeconds();
  if (!options.simPid.empty()) s.sim = LinuxProcessCpuSeconds(options.simPid);
  if (!options.serverPid.empty()) s.server = LinuxProcessCpuSeconds(options.serverPid);
  return s;
}

double Seconds(const Sample& a, const Sample& b) {
  return std::chrono::duration<double>(b.at - a.at).count();
}

double Percent(double cpu, double wall) {
  return wall > 0 ? 100.0 * cpu / wall : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: tolvane-bench-win32-idle <com> <baud> [--seconds S] [--sim-pid PID] "
                 "[--server-pid PID] [--smoke]\n");
    return 2;
  }
  const Options options = ParseOptions(argc, argv);
  ClickRig rig;
  if (!rig.Open(options.com, options.baud)) {
    std::fprintf(stderr, "com %d at %d baud did not open.\n", options.com, options.baud);
    return 1;
  }
  Sleep(1000);  // let the open settle before counting
  std::vector<Sample> samples{Take(options)};
  for (int i = 0; i < kWindows; ++i) {
    Sleep(static_cast<DWORD>(options.seconds * 1000 / kWindows));
    samples.push_back(Take(options));
  }
  std::vector<double> shares;
  for (int i = 0; i < kWindows; ++i) {
    shares.push_back(
        Percent(samples[i + 1].own - samples[i].own, Seconds(samples[i], samples[i + 1])));
  }
  const Sample& first = samples.front();
  const Sample& last = samples.back();
  const double wall = Seconds(first, last);
  std::printf(
      "4. Win32 dialog under Wine: idle cost, com %d open on the simulator, nothing happening "
      "for %.1f s:\n",
      options.com, wall);
  std::printf(
      "  assistant: %.3f s CPU = %.4f %% of one core (median of %d windows %.4f %%; target <= "
      "0.2 %%)\n",
      last.own - first.own, Percent(last.own - first.own, wall), kWindows, Median(shares));
  if (first.server >= 0 && last.server >= 0) {
    std::printf("  the Wine server meanwhile, not counted above: %.3f s = %.4f %%\n",
                last.server - first.server, Percent(last.server - first.server, wall));
  }
  if (first.sim >= 0 && last.sim >= 0) {
    std::printf("  the simulator, a separate process and not counted above: %.3f s = %.4f %%\n",
                last.sim - first.sim, Percent(last.sim - first.sim, wall));
  }
  return 0;
}
