// Enumeration: one EnumeratePorts over COM1 to COM2048 at this machine's default locations
// (/dev and the per-user port directory), and the number of devices it opened to probe them.
#include <benchmark/benchmark.h>

#include "serial/SerialPort.h"

namespace tolvane::bench {
namespace {

void BM_EnumeratePorts(benchmark::State& state) {
  const PortLocations where = PortLocations::Default();
  EnumerateStats stats;
  size_t found = 0;
  for (auto _ : state) {
    found = EnumeratePorts(where, &stats).size();
  }
  state.counters["open_attempts"] = stats.openAttempts;
  state.counters["ports_found"] = static_cast<double>(found);
}

BENCHMARK(BM_EnumeratePorts)
    ->Name("enumerate_ports")
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvane::bench
