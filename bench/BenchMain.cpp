// The timed functions: request latency through the real dialog, the log refresh, the port
// enumeration. Google Benchmark's own flags apply (--benchmark_filter=latency, say); the
// figures are summed up at the end. --smoke runs each function once, only to see that it
// still runs (BenchPlan). Ends with 1 when a benchmark failed. Runs on Qt's offscreen
// platform unless told otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstring>

#include "BenchPlan.h"
#include "FigureSummary.h"
#include "LatencyRig.h"
#include "SummaryReporter.h"

namespace {

// Takes --smoke out of the arguments, before Google Benchmark reads the rest.
tolvane::bench::BenchPlan TakePlan(int& argc, char** argv) {
  tolvane::bench::BenchPlan plan;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) {
      plan.smoke = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return plan;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const tolvane::bench::BenchPlan plan = TakePlan(argc, argv);
  QApplication app(argc, argv);
  tolvane::bench::RegisterEnumerationBenchmarks(plan);
  tolvane::bench::RegisterLatencyBenchmarks(plan);
  tolvane::bench::RegisterLogRefreshBenchmarks(plan);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("Qt %s\n", qVersion());
  tolvane::bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  tolvane::bench::LatencyRig::ReleaseShared();  // its dialog goes before the application
  if (plan.smoke) {
    std::printf("\nSmoke run: every benchmark once, no figures.\n");
  } else {
    tolvane::bench::PrintFigures(reporter);
  }
  benchmark::Shutdown();
  return reporter.anyFailed() ? 1 : 0;
}
