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
      medians_[NameOf(run)].failed = true;
      continue;
    }
    if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
    Median& median = medians_[NameOf(run)];
    median.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    for (const auto& [counter, value] : run.counters) median.counters[counter] = value.value;
  }
  ConsoleReporter::ReportRuns(reports);
}

const SummaryReporter::Median* SummaryReporter::Find(const std::string& name) const {
  const auto found = medians_.find(name);
  return found == medians_.end() || found->second.failed ? nullptr : &found->second;
}

}  // namespace tolvane::bench
