/*
 * Runs the programs in rounds, gathers one series of samples for each, and prints medians and
 * ratios. MeasureInTurn gives up at the first run without a sample, so a result it returns holds
 * `runs` samples for each program. The printing relies on that and on the order of the series:
 * assistant, yardstick, then the reference if there is one.
 */
#include "StartupSeries.h"

#include <algorithm>
#include <cstdio>

#include "Median.h"

namespace tolvane::bench {
namespace {

// startMs must hold a sample, as the minimum and maximum are dereferenced; an empty visibleMs just
// drops its part of the line.
void PrintSeries(const StartupWording& wording, const char* label, const StartupSeries& s) {
  std::printf("  %-30s %s after %6.1f ms (min %.1f, max %.1f", label, wording.shown,
              Median(s.startMs), *std::min_element(s.startMs.begin(), s.startMs.end()),
              *std::max_element(s.startMs.begin(), s.startMs.end()));
  if (!s.visibleMs.empty()) std::printf("; visible after %.1f", Median(s.visibleMs));
  std::printf("), %s %5.1f MB\n", wording.memory, Median(s.memoryMb));
}

// Divides the medians of `a` by those of `b`: 180 ms against 150 ms prints 1.20.
void PrintRatio(const StartupWording& wording, const char* label, const StartupSeries& a,
                const StartupSeries& b, const char* target) {
  std::printf("  %-30s start-up %.2f, %s %.2f%s\n", label, Median(a.startMs) / Median(b.startMs),
              wording.memoryRatio, Median(a.memoryMb) / Median(b.memoryMb), target);
}

}  // namespace

void StartupSeries::Add(const StartupSample& sample) {
  startMs.push_back(sample.startMs);
  memoryMb.push_back(sample.memoryMb);
  // Unwatched runs are left out, so visibleMs can be shorter than the other two.
  if (sample.visibleMs >= 0) visibleMs.push_back(sample.visibleMs);
}

void PrintStartupUsage(const char* programName) {
  std::fprintf(stderr, "usage: %s [--runs N] [--smoke] ASSISTANT YARDSTICK [REFERENCE]\n",
               programName);
}

std::optional<std::vector<StartupSeries>> MeasureInTurn(size_t programs, int runs, bool warmUp,
                                                        const RunProgramOnce& runOnce) {
  for (size_t p = 0; warmUp && p < programs; ++p) {
    if (!runOnce(p)) return std::nullopt;
  }
  std::vector<StartupSeries> series(programs);
  for (int i = 0; i < runs; ++i) {
    // Two programs and three runs go 0 1 0 1 0 1, so a slow drift of the machine falls on both
    // alike.
    for (size_t p = 0; p < programs; ++p) {
      const std::optional<StartupSample> sample = runOnce(p);
      if (!sample) return std::nullopt;
      series[p].Add(*sample);
    }
  }
  return series;
}

void PrintStartupFigures(const StartupWording& wording, int runs,
                         const std::vector<StartupSeries>& series) {
  std::printf("%s (median of %d runs each):\n", wording.heading, runs);
  PrintSeries(wording, "assistant", series[0]);
  PrintSeries(wording, wording.yardstick, series[1]);
  if (series.size() == 3) PrintSeries(wording, "dialog template alone", series[2]);
  PrintRatio(wording, "assistant / minimal:", series[0], series[1], " (target <= 1.2 each)");
  if (series.size() == 3) {
    PrintRatio(wording, "template alone / minimal:", series[2], series[1], "");
    PrintRatio(wording, "assistant / template alone:", series[0], series[2], "");
  }
}

}  // namespace tolvane::bench
