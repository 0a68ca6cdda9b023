// Times Windows programs from process creation to their dialog painted, and reads their
// working set at that moment; runs under Wine beside the programs it starts:
//   tolvane-bench-win32-startup [--runs N] ASSISTANT YARDSTICK [REFERENCE]
// (Windows paths). The programs run in turn, N times each, after one unmeasured run each so
// that all start with warm caches. Each run: the clock starts just before CreateProcessW; the
// launcher then asks every millisecond whether the program's dialog has been painted
// (PaintedDialog), reads the child's working set (GetProcessMemoryInfo) when it has, and closes
// the dialog with Cancel as a user would. The figure is the assistant's median over the
// yardstick's; a reference program is reported beside it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Median.h"
#include "PaintedDialog.h"
#include "win32ui/Win32Api.h"
// After windows.h, which it needs.
#include <psapi.h>

namespace {

using tolvane::bench::Median;
using Clock = std::chrono::steady_clock;

constexpr auto kShowLimit = std::chrono::seconds(30);
constexpr DWORD kExitLimitMs = 10000;

struct Sample {
  double visibleMs = 0;  // the dialog's window visible, painted or not
  double startMs = 0;    // painted
  double workingSetMb = 0;
};

struct Series {
  std::wstring program;
  std::vector<double> visibleMs;
  std::vector<double> startMs;
  std::vector<double> workingSetMb;
};

// Waits for the dialog, noting when it became visible; null when the program ended or the
// limit passed first.
HWND WaitPainted(const PROCESS_INFORMATION& child, Clock::time_point startedAt,
                 Clock::time_point& visibleAt) {
  using tolvane::bench::win32::PaintedDialog;
  using tolvane::bench::win32::VisibleDialog;
  visibleAt = {};
  for (;;) {
    if (visibleAt == Clock::time_point{} && VisibleDialog(child.dwProcessId) != nullptr)
      visibleAt = Clock::now();
    if (HWND dialog = PaintedDialog(child.dwProcessId, child.hProcess)) return dialog;
    if (WaitForSingleObject(child.hProcess, 1) == WAIT_OBJECT_0) return nullptr;
    if (Clock::now() - startedAt > kShowLimit) return nullptr;
  }
}

double WorkingSetMb(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return -1;
  return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

// Cancel, as a user closes the dialog; a program that does not end is ended (our own child, by
// its handle).
void Close(const PROCESS_INFORMATION& child, HWND dialog) {
  if (dialog != nullptr) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  if (WaitForSingleObject(child.hProcess, kExitLimitMs) != WAIT_OBJECT_0) {
    TerminateProcess(child.hProcess, 1);
    WaitForSingleObject(child.hProcess, kExitLimitMs);
  }
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
}

std::optional<Sample> RunOnce(const std::wstring& program) {
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  const Clock::time_point startedAt = Clock::now();
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &child)) {
    return std::nullopt;
  }
  Clock::time_point visibleAt;
  HWND dialog = WaitPainted(child, startedAt, visibleAt);
  const Clock::time_point paintedAt = Clock::now();
  const double workingSet = dialog != nullptr ? WorkingSetMb(child.hProcess) : -1;
  Close(child, dialog);
  if (dialog == nullptr || workingSet < 0) return std::nullopt;
  const auto ms = [startedAt](Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - startedAt).count();
  };
  return Sample{ms(visibleAt), ms(paintedAt), workingSet};
}

bool Measure(Series& series) {
  const std::optional<Sample> sample = RunOnce(series.program);
  if (!sample) {
    std::fprintf(stderr, "%ls did not show its dialog painted\n", series.program.c_str());
    return false;
  }
  series.visibleMs.push_back(sample->visibleMs);
  series.startMs.push_back(sample->startMs);
  series.workingSetMb.push_back(sample->workingSetMb);
  return true;
}

void PrintSeries(const char* label, const Series& s) {
  std::printf(
      "  %-30s painted after %6.1f ms (min %.1f, max %.1f; visible after %.1f), working set %5.1f "
      "MB\n",
      label, Median(s.startMs), *std::min_element(s.startMs.begin(), s.startMs.end()),
      *std::max_element(s.startMs.begin(), s.startMs.end()), Median(s.visibleMs),
      Median(s.workingSetMb));
}

void PrintRatio(const char* label, const Series& a, const Series& b, const char* target) {
  std::printf("  %-30s start-up %.2f, working set %.2f%s\n", label,
              Median(a.startMs) / Median(b.startMs),
              Median(a.workingSetMb) / Median(b.workingSetMb), target);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int runs = 21;
  std::vector<Series> series;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--runs" && i + 1 < argc) {
      runs = std::max(1, _wtoi(argv[++i]));
    } else {
      series.push_back(Series{arg, {}, {}, {}});
    }
  }
  if (series.size() < 2 || series.size() > 3) {
    std::fprintf(stderr,
                 "usage: tolvane-bench-win32-startup [--runs N] ASSISTANT YARDSTICK [REFERENCE]\n");
    return 2;
  }
  for (Series& s : series) {
    Series warmUp{s.program, {}, {}, {}};
    if (!Measure(warmUp)) return 1;
  }
  for (int i = 0; i < runs; ++i) {
    for (Series& s : series) {
      if (!Measure(s)) return 1;
    }
  }
  std::printf(
      "7. Win32 dialog under Wine: start-up and working set, process creation to dialog painted "
      "(median of %d runs each):\n",
      runs);
  PrintSeries("assistant", series[0]);
  PrintSeries("minimal Win32 dialog", series[1]);
  if (series.size() == 3) PrintSeries("dialog template alone", series[2]);
  PrintRatio("assistant / minimal:", series[0], series[1], " (target <= 1.2 each)");
  if (series.size() == 3) {
    PrintRatio("template alone / minimal:", series[2], series[1], "");
    PrintRatio("assistant / template alone:", series[0], series[2], "");
  }
  return 0;
}
