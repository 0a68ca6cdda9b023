// Log refresh in the Win32 dialog under Wine: the time the UI thread takes to handle one
// refresh (the refresh handler and the repaint that follows) after one line is appended,
// with a log of 1 KB, 1 MB and 10 MB in the window, as the Linux figure takes it:
//   tolvane-bench-win32-log-refresh [--sizes BYTES,...] [--reps N] [--refreshes N]
//                                   [--server-pid PID] [--smoke]
// Each repetition builds a fresh dialog showing a log of that size (no port open) and times
// N refreshes; the figure is the median over the repetitions of their mean. Beside it: the
// parts of a refresh, the messages the log window was sent and what they took (where the
// time goes), the CPU time of this program and of the Wine server (its Linux process id
// given) per refresh, the rest of the time being spent waiting (on the X server, or for a
// CPU on a busy machine), and the first refresh, which put the whole log into the window. --smoke
// runs one repetition of two refreshes with a 1 KB log, to see that the benchmark still runs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LogRefreshRig.h"
#include "Median.h"
#include "ProcessCpu.h"

namespace {

using namespace tolvane::bench;
using tolvane::bench::win32::EditProfile;
using tolvane::bench::win32::LinuxProcessCpuSeconds;
using tolvane::bench::win32::LogRefreshRig;
using tolvane::bench::win32::OwnCpuSeconds;

struct Options {
  std::vector<size_t> sizes{1 << 10, 1 << 20, 10 << 20};
  int reps = 5;
  int refreshes = 20;
  std::string serverPid;
};

// The Wine server's CPU seconds; 0 when not asked for.
double ServerCpuSeconds(const Options& options) {
  return options.serverPid.empty() ? 0 : LinuxProcessCpuSeconds(options.serverPid);
}

std::vector<size_t> ParseSizes(const std::string& list) {
  std::vector<size_t> sizes;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) {
    sizes.push_back(static_cast<size_t>(std::strtoull(item.c_str(), nullptr, 10)));
  }
  return sizes;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--smoke") {
      options.sizes = {1 << 10};
      options.reps = 1;
      options.refreshes = 2;
      continue;
    }
    if (i + 1 == argc) break;
    const std::string value = argv[++i];
    if (flag == "--sizes") options.sizes = ParseSizes(value);
    if (flag == "--reps") options.reps = std::max(1, std::atoi(value.c_str()));
    if (flag == "--server-pid") options.serverPid = value;
    if (flag == "--refreshes") options.refreshes = std::max(1, std::atoi(value.c_str()));
  }
  return options;
}

// One log size: per repetition, the mean of its refreshes, part by part.
struct SizeResult {
  size_t logBytes = 0;
  std::vector<double> total, handler, logPaint, other, cpu, serverCpu, firstPush;
  std::map<UINT, std::vector<double>> sent;
};

void AddRepetition(SizeResult& result, const LogRefreshRig::Refresh& sum, int refreshes,
                   const LogRefreshRig::Refresh& first) {
  const double n = refreshes;
  result.total.push_back(sum.totalMs / n);
  result.handler.push_back(sum.handlerMs / n);
  result.logPaint.push_back(sum.logPaintMs / n);
  result.other.push_back(sum.otherMs / n);
  result.firstPush.push_back(first.totalMs);
  for (const auto& [message, ms] : sum.sentMs) result.sent[message].push_back(ms / n);
}

SizeResult MeasureSize(size_t bytes, const Options& options) {
  SizeResult result;
  for (int rep = 0; rep < options.reps; ++rep) {
    LogRefreshRig rig(bytes);
    LogRefreshRig::Refresh sum;
    const double cpuStart = OwnCpuSeconds();
    const double serverStart = ServerCpuSeconds(options);
    for (int i = 0; i < options.refreshes; ++i) {
      const LogRefreshRig::Refresh one = rig.AppendLineAndRefresh();
      sum.totalMs += one.totalMs;
      sum.handlerMs += one.handlerMs;
      sum.logPaintMs += one.logPaintMs;
      sum.otherMs += one.otherMs;
      for (const auto& [message, ms] : one.sentMs) sum.sentMs[message] += ms;
    }
    const double n = options.refreshes;
    result.cpu.push_back((OwnCpuSeconds() - cpuStart) * 1000 / n);
    result.serverCpu.push_back((ServerCpuSeconds(options) - serverStart) * 1000 / n);
    AddRepetition(result, sum, options.refreshes, rig.firstPush());
    result.logBytes = rig.logBytes();
  }
  return result;
}

std::string SizeText(size_t bytes) {
  char text[32];
  if (bytes >= (1u << 20)) {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
  } else {
    std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / (1 << 10));
  }
  return text;
}

void PrintSize(const SizeResult& r) {
  const auto [low, high] = std::minmax_element(r.total.begin(), r.total.end());
  std::printf(
      "  log %9s: refresh %8.3f ms (min %.3f, max %.3f) = handler %.3f + log window's paint "
      "%.3f + other %.3f;\n              CPU: the program %.3f ms, the Wine server %.3f ms; whole "
      "log first pushed in %.1f "
      "ms\n",
      SizeText(r.logBytes).c_str(), Median(r.total), *low, *high, Median(r.handler),
      Median(r.logPaint), Median(r.other), Median(r.cpu), Median(r.serverCpu), Median(r.firstPush));
}

// The messages sent to the log window in a refresh, the costliest first.
void PrintSent(const SizeResult& r) {
  std::vector<std::pair<double, UINT>> byCost;
  for (const auto& [message, ms] : r.sent) byCost.emplace_back(Median(ms), message);
  std::sort(byCost.rbegin(), byCost.rend());
  std::printf("    %9s:", SizeText(r.logBytes).c_str());
  for (const auto& [ms, message] : byCost) {
    if (ms >= 0.005) std::printf(" %s %.3f", EditProfile::NameOf(message), ms);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  std::vector<SizeResult> results;
  for (const size_t bytes : options.sizes) results.push_back(MeasureSize(bytes, options));
  std::printf(
      "2. Win32 dialog under Wine: log refresh after one appended line (mean of %d refreshes, "
      "median of %d repetitions, a fresh dialog each):\n",
      options.refreshes, options.reps);
  for (const SizeResult& r : results) PrintSize(r);
  if (results.size() >= 2) {
    std::printf("  %s / %s = %.2f (target <= 2)\n", SizeText(results.back().logBytes).c_str(),
                SizeText(results.front().logBytes).c_str(),
                Median(results.back().total) / Median(results.front().total));
  }
  std::printf("  Sent to the log window in one refresh, ms inclusive (median of repetitions):\n");
  for (const SizeResult& r : results) PrintSent(r);
  return 0;
}
