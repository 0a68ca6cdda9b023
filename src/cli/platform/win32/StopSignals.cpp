#include "cli/platform/StopSignals.h"

#include <windows.h>

#include <atomic>
#include <csignal>

#include "cli/platform/win32/ConsoleCodePage.h"

namespace tolvane::cli {
namespace {

// The console calls the handler on a thread of its own.
std::atomic<DWORD> stopEvent{CTRL_C_EVENT};

// Windows ends the process about five seconds after its console window is closed: the
// command gets most of that to leave the module and the port in order.
constexpr DWORD kCloseGraceMs = 4500;

bool AsksToStop(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT;
}

// Each asks to stop as SIGINT does on Linux; a second one ends the program at once.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (!AsksToStop(event)) return FALSE;
  if (StopRequested()) {
    // The second: say what may be left behind, then end at once.
    const std::string_view line = SecondStopLine();
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()),
              &written, nullptr);
    win32::RestoreConsoleOutput();
    TerminateProcess(GetCurrentProcess(), 128 + SIGINT);
  }
  stopEvent = event;  // before the flag, so that the command names the event it stops for
  RecordStop(SIGINT);
  // Returning from a close ends the process: wait for the command, whose end ends the process
  // with its own status first.
  if (event == CTRL_CLOSE_EVENT) Sleep(kCloseGraceMs);
  return TRUE;
}

}  // namespace

// Ctrl-C may have been ignored by the program that started this one (a new process group
// starts so): as on Linux, where the handler replaces an inherited SIG_IGN, it counts again.
void InstallStopSignals() {
  SecondStopLine();  // made now, not on the console's thread
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

std::string StopSignalName() {
  if (!StopRequested()) return "signal 0";
  switch (stopEvent.load()) {
    case CTRL_BREAK_EVENT:
      return "Ctrl-Break";
    case CTRL_CLOSE_EVENT:
      return "closing the console window";
    default:
      return "SIGINT";
  }
}

std::string StopHelp() {
  return "130 stopped by Ctrl-C, Ctrl-Break or closing the console window (the module is let "
         "out of configuration mode and the port closed first; a second Ctrl-C ends at once, "
         "saying that the module may still be in configuration mode).";
}

}  // namespace tolvane::cli
