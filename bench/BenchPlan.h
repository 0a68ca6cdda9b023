#pragma once

namespace tolvane::bench {

// How much of each timed function tolvane-bench runs: as much as its figure needs, or, for a
// smoke run (--smoke), the least that shows it still runs: one repetition of one iteration,
// the smallest argument only. A smoke run's figures mean nothing.
struct BenchPlan {
  bool smoke = false;

  int Repetitions(int forFigure) const { return smoke ? 1 : forFigure; }
  int Iterations(int forFigure) const { return smoke ? 1 : forFigure; }
};

// Each file of timed functions registers them with Google Benchmark under its plan.
void RegisterEnumerationBenchmarks(const BenchPlan& plan);
void RegisterLatencyBenchmarks(const BenchPlan& plan);
void RegisterLogRefreshBenchmarks(const BenchPlan& plan);

}  // namespace tolvane::bench
