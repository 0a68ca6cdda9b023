/*
 * Sorts the runs Google Benchmark reports into failures and aggregates, both keyed by benchmark
 * name, and passes them all on to the console report. Find then looks up one statistic of one
 * benchmark.
 */
#include "SummaryReporter.h"

namespace tolvane::bench {
namespace {

std::string NameOf(const benchmark::BenchmarkReporter::Run& run) {
  const benchmark::BenchmarkName& name = run.run_name;
  return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

}  // namespace

void SummaryReporter::ReportRuns(const std::vector<Run>& reports) {
  for (const Run& run : reports) {
    if (run.error_occurred) {
      failed_[NameOf(run)] = true;
      continue;
    }
    // Single repetitions are only printed, not kept.
    if (run.run_type != Run::RT_Aggregate) continue;
    Aggregate& aggregate = aggregates_[NameOf(run)][run.aggregate_name];
    // The adjusted time is in the run's own unit: 5 ms divided by 1000 gives 0.005 s.
    aggregate.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    for (const auto& [counter, value] : run.counters) aggregate.counters[counter] = value.value;
  }
  ConsoleReporter::ReportRuns(reports);
}

const SummaryReporter::Aggregate* SummaryReporter::Find(const std::string& name,
                                                        const std::string& statistic) const {
  // One failed run hides the benchmark's aggregates, even those already stored.
  if (failed_.count(name) != 0) return nullptr;
  const auto benchmark = aggregates_.find(name);
  if (benchmark == aggregates_.end()) return nullptr;
  const auto found = benchmark->second.find(statistic);
  return found == benchmark->second.end() ? nullptr : &found->second;
}

}  // namespace tolvane::bench
