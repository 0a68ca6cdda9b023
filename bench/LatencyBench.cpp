// Request latency: from the click of a Get button, a Set button and Read to the moment the
// result shows in the log window, through the real dialog, worker and serial layer, against the
// module simulator answering at once. Each repetition is one click; the clicks of a benchmark
// fall at even steps across the poll cycle. The figures are in poll periods and as a ratio to
// what the poll allows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "BenchPlan.h"
#include "LatencyRig.h"
#include "PollIdeal.h"

namespace tolvane::bench {
namespace {

constexpr int kSingleTimeoutMs = 5000;
constexpr int kReadTimeoutMs = 10000;
constexpr int kClicks = 15;

void Record(benchmark::State& state, const char* prefix, double ms, double idealPeriods) {
  const std::string name(prefix);
  state.counters[name + "periods"] = Periods(ms);
  state.counters[name + "vs_ideal"] = Periods(ms) / idealPeriods;
}

LatencyRig* ReadyRig(benchmark::State& state) {
  LatencyRig& rig = LatencyRig::Shared();
  if (rig.ready()) return &rig;
  state.SkipWithError("the simulator's port did not open");
  return nullptr;
}

void TimeSingleRequest(benchmark::State& state, const char* button, const QString& line,
                       const char* list = nullptr) {
  LatencyRig* rig = ReadyRig(state);
  if (rig == nullptr) return;
  for (auto _ : state) {
    if (list != nullptr) rig->Select(list, 0);
    rig->WaitNextPhase(kClicks);
    const LatencyRig::Marks marks = rig->ClickAndWatch(button, line, false, kSingleTimeoutMs);
    if (marks.lineMs < 0) {
      state.SkipWithError("the result line was not shown");
      break;
    }
    state.SetIterationTime(marks.lineMs / 1000);
    Record(state, "", marks.lineMs, kIdealSinglePeriods);
  }
}

void BM_GetPower(benchmark::State& state) {
  TimeSingleRequest(state, "IDC_GET_POWER", QStringLiteral("Get Power Done!"));
}

void BM_SetPower(benchmark::State& state) {
  TimeSingleRequest(state, "IDC_SET_POWER", QStringLiteral("Set Power Done!"), "IDC_POWER");
}

// Manual time: to the working-mode line; the exit from configuration mode as counters.
void BM_Read(benchmark::State& state) {
  LatencyRig* rig = ReadyRig(state);
  if (rig == nullptr) return;
  for (auto _ : state) {
    rig->WaitNextPhase(kClicks);
    const LatencyRig::Marks marks = rig->ClickAndWatch(
        "IDC_READ", QStringLiteral("Get Working Mode Done!"), true, kReadTimeoutMs);
    if (marks.lineMs < 0 || marks.idleMs < 0) {
      state.SkipWithError("the Read did not finish");
      break;
    }
    state.SetIterationTime(marks.lineMs / 1000);
    Record(state, "", marks.lineMs, kIdealReadLinePeriods);
    Record(state, "exit_", marks.idleMs, kIdealReadExitPeriods);
  }
}

double Smallest(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

double Largest(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

void OneClickPerRepetition(benchmark::internal::Benchmark* b, const BenchPlan& plan) {
  b->UseManualTime()
      ->ComputeStatistics("min", Smallest)
      ->ComputeStatistics("max", Largest)
      ->Iterations(1)
      ->Repetitions(plan.Repetitions(kClicks))
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

void RegisterLatencyBenchmarks(const BenchPlan& plan) {
  OneClickPerRepetition(benchmark::RegisterBenchmark("latency/get_power", BM_GetPower), plan);
  OneClickPerRepetition(benchmark::RegisterBenchmark("latency/set_power", BM_SetPower), plan);
  OneClickPerRepetition(benchmark::RegisterBenchmark("latency/read", BM_Read), plan);
}

}  // namespace tolvane::bench
