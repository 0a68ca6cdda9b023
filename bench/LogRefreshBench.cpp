// Log refresh: the time of one refresh (the refresh handler and the repaint that follows)
// after one line is appended, with a log of 1 KB, 1 MB and 10 MB in the window. Each
// repetition builds a fresh dialog showing a log of that size; the appended lines add a few
// hundred bytes. For comparison, the same with the whole text pushed at every refresh.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchPlan.h"
#include "LogRig.h"

namespace tolvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

template <class Step>
void TimeEach(benchmark::State& state, Step step) {
  const auto start = Clock::now();
  step();
  state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
}

void BM_LogRefresh(benchmark::State& state) {
  LogRig rig(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    rig.AppendLine();
    TimeEach(state, [&] { rig.Refresh(); });
  }
  state.counters["log_kb"] = static_cast<double>(rig.logBytes()) / 1024;
}

void BM_LogRefreshWholeText(benchmark::State& state) {
  LogRig rig(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    rig.AppendLineQuietly();
    TimeEach(state, [&] { rig.RefreshWholeText(); });
  }
  state.counters["log_kb"] = static_cast<double>(rig.logBytes()) / 1024;
}

benchmark::internal::Benchmark* WithLogSizes(benchmark::internal::Benchmark* b,
                                             const BenchPlan& plan) {
  b->Arg(1 << 10);
  if (!plan.smoke) b->Arg(1 << 20)->Arg(10 << 20);
  return b->UseManualTime()->ReportAggregatesOnly(true);
}

}  // namespace

void RegisterLogRefreshBenchmarks(const BenchPlan& plan) {
  WithLogSizes(benchmark::RegisterBenchmark("log_refresh", BM_LogRefresh), plan)
      ->Iterations(plan.Iterations(20))
      ->Repetitions(plan.Repetitions(5))
      ->Unit(benchmark::kMicrosecond);
  WithLogSizes(benchmark::RegisterBenchmark("log_refresh_whole_text", BM_LogRefreshWholeText), plan)
      ->Iterations(1)
      ->Repetitions(plan.Repetitions(3))
      ->Unit(benchmark::kMillisecond);
}

}  // namespace tolvane::bench
