// A long run of Reads through the Win32 dialog under Wine, watching for leaks:
//   tolvane-bench-win32-soak <com> <baud> [--reads N] [--smoke]
// The real dialog (the dialog tests' harness) opens the simulator's port and clicks Read N
// times (200 by default), each after Clear Window, waiting for the working-mode line and the
// worker's return to rest. Every Read must be complete: its log the first Read's, with all
// its "Done!" lines; the program fails otherwise. After each Read it samples the working set
// and private bytes (GetProcessMemoryInfo), the GDI and USER objects (GetGuiResources, or
// under Wine, which does not implement it, the GDI handle table and the windows), and the
// kernel handles, and reports each one's growth per Read (the slope of a straight line
// fitted to the samples after the first ten Reads, which warm up the heap and the caches).
// --smoke makes three Reads, to see that the benchmark still runs.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ClickRig.h"
#include "GuiCounts.h"
#include "model/ControlIds.h"

namespace {

using namespace tolvane;
using namespace tolvane::bench::win32;

constexpr std::chrono::milliseconds kReadLimit{10000};
// The eight reads of a Read's chain log one "... Done!" line each.
constexpr size_t kDoneLinesPerRead = 8;
constexpr size_t kWarmUpReads = 10;

size_t CountDone(const std::string& log) {
  size_t count = 0;
  for (size_t at = log.find("Done!"); at != std::string::npos; at = log.find("Done!", at + 1)) {
    ++count;
  }
  return count;
}

// Least-squares slope of `values` against their index, from `from` on.
double SlopePerRead(const std::vector<double>& values, size_t from) {
  if (values.size() < from + 2) from = 0;
  const double n = static_cast<double>(values.size() - from);
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t i = from; i < values.size(); ++i) {
    const double x = static_cast<double>(i);
    sx += x;
    sy += values[i];
    sxx += x * x;
    sxy += x * values[i];
  }
  const double d = n * sxx - sx * sx;
  return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

void PrintSeries(const char* name, const std::vector<GuiCounts>& samples,
                 const std::function<double(const GuiCounts&)>& value, const char* unit,
                 double scale) {
  std::vector<double> v;
  for (const GuiCounts& s : samples) v.push_back(value(s) / scale);
  const auto [low, high] = std::minmax_element(v.begin(), v.end());
  if (v.empty() || *low < 0 || *high == 0) {  // Wine answers some of these calls with 0
    std::printf("  %-22s not available here\n", name);
    return;
  }
  std::printf(
      "  %-22s after Read 1 %9.0f%s, after Read %zu %9.0f%s (min %.0f, max %.0f); growth per "
      "Read %+.3f%s after the first %zu Reads, %+.3f over all\n",
      name, v.front(), unit, v.size(), v.back(), unit, *low, *high, SlopePerRead(v, kWarmUpReads),
      unit, kWarmUpReads, SlopePerRead(v, 0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tolvane-bench-win32-soak <com> <baud> [--reads N] [--smoke]\n");
    return 2;
  }
  const int com = std::atoi(argv[1]);
  const int baud = std::atoi(argv[2]);
  int reads = 200;
  for (int i = 3; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--smoke") reads = 3;
    if (flag == "--reads" && i + 1 < argc) reads = std::max(1, std::atoi(argv[++i]));
  }
  const bool tableCounts = HandleTableCountWorks();
  ClickRig rig;
  if (!rig.Open(com, baud)) {
    std::fprintf(stderr, "com %d at %d baud did not open.\n", com, baud);
    return 1;
  }
  std::string firstLog;
  std::vector<GuiCounts> samples;
  int complete = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reads; ++i) {
    const LogWatch::Marks marks =
        rig.ClickAndWatch(IDC_READ, L"Get Working Mode Done!", true, kReadLimit);
    const std::string log = rig.LogText();
    if (i == 0) firstLog = log;
    const bool whole = marks.lineMs >= 0 && marks.idleMs >= 0 &&
                       CountDone(log) == kDoneLinesPerRead && log == firstLog;
    if (whole) {
      ++complete;
    } else {
      std::fprintf(stderr, "Read %d incomplete; its log:\n%s\n", i + 1, log.c_str());
    }
    samples.push_back(CountGui());
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "Soak. Win32 dialog under Wine: %d Reads in a row on com %d, %d complete (all %zu "
      "\"Done!\" lines, the same log each time), %.1f s:\n",
      reads, com, complete, kDoneLinesPerRead, seconds);
  PrintSeries(
      "working set", samples,
      [](const GuiCounts& c) { return static_cast<double>(c.workingSetBytes); }, " KB", 1024);
  PrintSeries(
      "private bytes", samples,
      [](const GuiCounts& c) { return static_cast<double>(c.privateBytes); }, " KB", 1024);
  PrintSeries(
      "GDI objects", samples, [](const GuiCounts& c) { return static_cast<double>(c.gdiObjects); },
      "", 1);
  PrintSeries(
      "USER objects", samples,
      [](const GuiCounts& c) { return static_cast<double>(c.userObjects); }, "", 1);
  if (tableCounts) {
    PrintSeries(
        "GDI handles in table", samples,
        [](const GuiCounts& c) { return static_cast<double>(c.gdiHandlesInTable); }, "", 1);
  } else {
    std::printf(
        "  GDI handles in table   not available here (the count did not follow 10 "
        "brushes made and deleted)\n");
  }
  PrintSeries(
      "windows", samples, [](const GuiCounts& c) { return static_cast<double>(c.windows); }, "", 1);
  PrintSeries(
      "kernel handles", samples,
      [](const GuiCounts& c) { return static_cast<double>(c.kernelHandles); }, "", 1);
  return complete == reads ? 0 : 1;
}
