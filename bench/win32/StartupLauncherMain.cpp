// Times Windows programs from process creation to their dialog painted, and reads their
// working set at that moment; runs under Wine beside the programs it starts:
//   tolvane-bench-win32-startup [--runs N] [--smoke] ASSISTANT YARDSTICK [REFERENCE]
// (Windows paths). The programs run in turn, N times each, after one unmeasured run each so
// that all start with warm caches (--smoke: once each and no warm-up, to see that the
// benchmark still runs). Each run: the clock starts just before CreateProcessW; the
// launcher then asks every millisecond whether the program's dialog has been painted
// (PaintedDialog), reads the child's working set (GetProcessMemoryInfo) when it has, and closes
// the dialog with Cancel as a user would. The figure is the assistant's median over the
// yardstick's; a reference program is reported beside it.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "PaintedDialog.h"
#include "StartupSeries.h"
#include "win32ui/Win32Api.h"
// After windows.h, which it needs.
#include <psapi.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kShowLimit = std::chrono::seconds(30);
constexpr DWORD kExitLimitMs = 10000;

using Sample = tolvane::bench::StartupSample;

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
  return Sample{.startMs = ms(paintedAt), .memoryMb = workingSet, .visibleMs = ms(visibleAt)};
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const auto command =
      tolvane::bench::ParseStartupCommand(argc, argv, 21, "tolvane-bench-win32-startup");
  if (!command) return 2;
  const auto series = tolvane::bench::MeasureInTurn(
      command->programs.size(), command->runs, !command->smoke, [&](size_t index) {
        const std::wstring& program = command->programs[index];
        std::optional<Sample> sample = RunOnce(program);
        if (!sample) std::fprintf(stderr, "%ls did not show its dialog painted\n", program.c_str());
        return sample;
      });
  if (!series) return 1;
  tolvane::bench::PrintStartupFigures(
      {.heading = "7. Win32 dialog under Wine: start-up and working set, process creation to "
                  "dialog painted",
       .shown = "painted",
       .memory = "working set",
       .memoryRatio = "working set",
       .yardstick = "minimal Win32 dialog"},
      command->runs, *series);
  return 0;
}
