#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tolvane::bench {

// Google Benchmark's console report, keeping each benchmark's aggregates (median, and min and
// max where a benchmark computes them) so that the figures and their ratios can be printed
// together at the end.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  struct Aggregate {
    double seconds = 0;  // real (or manual) time of one iteration
    std::map<std::string, double> counters;
  };

  // Plain tables: the output is as often read from a log file as from a terminal.
  SummaryReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& reports) override;

  // By the benchmark's name as registered (its Name(), arguments after a '/') and the
  // statistic's name; null when it was not run or failed.
  const Aggregate* Find(const std::string& name, const std::string& statistic = "median") const;
  // True when a benchmark stopped with an error (it skipped itself: no rig, no result).
  bool anyFailed() const { return !failed_.empty(); }

 private:
  std::map<std::string, std::map<std::string, Aggregate>> aggregates_;
  std::map<std::string, bool> failed_;
};

}  // namespace tolvane::bench
