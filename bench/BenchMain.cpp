// The timed functions: request latency through the real dialog, the log refresh, the port
// enumeration. Google Benchmark's own flags apply (--benchmark_filter=latency, say); the
// figures are summed up at the end. Runs on Qt's offscreen platform unless told otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>

#include "FigureSummary.h"
#include "LatencyRig.h"
#include "SummaryReporter.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("Qt %s\n", qVersion());
  tolvane::bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  tolvane::bench::LatencyRig::ReleaseShared();  // its dialog goes before the application
  tolvane::bench::PrintFigures(reporter);
  benchmark::Shutdown();
  return 0;
}
