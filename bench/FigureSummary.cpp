/*
 * Prints three numbered sections from the aggregates the reporter holds, one row per figure. Rows
 * find their benchmark by name, with the argument as a suffix where there is one, so these strings
 * must stay in step with the names used at registration. The latency ratios were computed as
 * counters during the runs; here units are converted and the one ratio between log sizes is
 * formed.
 */
#include "FigureSummary.h"

#include <cstdio>
#include <string>

#include "PollIdeal.h"
#include "SummaryReporter.h"

namespace tolvane::bench {
namespace {

// A counter that was never set reads as 0, so the row still prints, with a zero in that place.
double Counter(const SummaryReporter::Aggregate& m, const std::string& name) {
  const auto found = m.counters.find(name);
  return found == m.counters.end() ? 0 : found->second;
}

// `prefix` picks the set of counters: empty reads "periods" and "vs_ideal", "exit_" reads
// "exit_periods" and "exit_vs_ideal". A ratio of 1.25 means a quarter longer than the ideal.
void PrintLatency(const SummaryReporter& medians, const char* label, const char* name,
                  const std::string& prefix, double ideal) {
  const SummaryReporter::Aggregate* m = medians.Find(name);
  const SummaryReporter::Aggregate* low = medians.Find(name, "min");
  const SummaryReporter::Aggregate* high = medians.Find(name, "max");
  // "min" and "max" are statistics added when the latency benchmarks are registered; without all
  // three aggregates the row gives no figure.
  if (m == nullptr || low == nullptr || high == nullptr) {
    std::printf("  %-34s no figure (not run, or failed)\n", label);
    return;
  }
  const std::string periods = prefix + "periods";
  std::printf("  %-34s %5.2f poll periods (min %.2f, max %.2f)  ideal %2.0f  measured/ideal %.2f\n",
              label, Counter(*m, periods), Counter(*low, periods), Counter(*high, periods), ideal,
              Counter(*m, prefix + "vs_ideal"));
}

void PrintEnumeration(const SummaryReporter& medians, const char* label, const char* name) {
  const SummaryReporter::Aggregate* m = medians.Find(name);
  if (m == nullptr) {
    std::printf("  %-26s no figure (not run, or failed)\n", label);
    return;
  }
  std::printf(
      "  %-26s %.3f ms, %.0f open attempts, %.0f ports found, %.0f processes and %.0f "
      "descriptors searched\n",
      label, m->seconds * 1e3, Counter(*m, "open_attempts"), Counter(*m, "ports_found"),
      Counter(*m, "processes_searched"), Counter(*m, "descriptors_searched"));
}

void PrintRefreshRow(const SummaryReporter& medians, const char* label, const std::string& name) {
  const char* sizes[] = {"1 KB", "1 MB", "10 MB"};
  // Byte counts in the order of `sizes`: 1 << 10, 1 << 20 and 10 << 20, as registered.
  const char* args[] = {"/1024", "/1048576", "/10485760"};
  double seconds[3] = {};
  std::printf("  %-26s", label);
  for (int i = 0; i < 3; ++i) {
    const SummaryReporter::Aggregate* m = medians.Find(name + args[i]);
    // A size that was not run stays at 0, which also holds back the ratio below and keeps it from
    // dividing by zero. With 40 us at 1 KB and 60 us at 10 MB the ratio is 1.50.
    seconds[i] = m != nullptr ? m->seconds : 0;
    if (m != nullptr) {
      std::printf("  %s %9.1f us", sizes[i], seconds[i] * 1e6);
    } else {
      std::printf("  %s       n/a", sizes[i]);
    }
  }
  if (seconds[0] > 0 && seconds[2] > 0)
    std::printf("  10 MB / 1 KB = %.2f", seconds[2] / seconds[0]);
  std::printf("\n");
}

}  // namespace

void PrintFigures(const SummaryReporter& medians) {
  std::printf(
      "\n1. Request latency, click to result shown in the log window (median of clicks):\n");
  PrintLatency(medians, "Get power", "latency/get_power", "", kIdealSinglePeriods);
  PrintLatency(medians, "Set power", "latency/set_power", "", kIdealSinglePeriods);
  PrintLatency(medians, "Read, working-mode line", "latency/read", "", kIdealReadLinePeriods);
  // Same benchmark as the row above: one Read click yields both the time to its line and the time
  // to the worker's idle state.
  PrintLatency(medians, "Read, exit from configuration mode", "latency/read", "exit_",
               kIdealReadExitPeriods);

  std::printf("2. Log refresh after one appended line (handler and repaint, median):\n");
  PrintRefreshRow(medians, "append only what is new", "log_refresh");
  PrintRefreshRow(medians, "whole text (comparison)", "log_refresh_whole_text");
  std::printf("  target: 10 MB / 1 KB <= 2 for the refresh the dialog uses (the first row)\n");

  std::printf("3. Enumeration of COM1 to COM2048 (median):\n");
  PrintEnumeration(medians, "default locations", "enumerate_ports");
  PrintEnumeration(medians, "8 linked pseudo-terminals", "enumerate_ports_linked_ptys/8");
}

}  // namespace tolvane::bench
