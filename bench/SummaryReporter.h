#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tolvane::bench {

// Google Benchmark's console report, keeping each benchmark's median aggregate so that the
// figures and their ratios can be printed together at the end.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  struct Median {
    double seconds = 0;  // real (or manual) time of one iteration
    std::map<std::string, double> counters;
    bool failed = false;
  };

  // Plain tables: the output is as often read from a log file as from a terminal.
  SummaryReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& reports) override;

  // By the benchmark's name as registered (its Name(), arguments after a '/').
  const Median* Find(const std::string& name) const;

 private:
  std::map<std::string, Median> medians_;
};

}  // namespace tolvane::bench
