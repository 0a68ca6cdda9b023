#include "cli/platform/win32/ConsoleCodePage.h"

#include <windows.h>

#include <atomic>

namespace tolvane::cli::win32 {
namespace {

// 0 while the program has not changed it; read by the stop handler's thread too.
std::atomic<UINT> previousCodePage{0};

}  // namespace

void UseUtf8ConsoleOutput() {
  const UINT previous = GetConsoleOutputCP();  // 0 without a console
  if (previous == 0 || previous == CP_UTF8) return;
  if (SetConsoleOutputCP(CP_UTF8)) previousCodePage = previous;
}

void RestoreConsoleOutput() {
  const UINT previous = previousCodePage.exchange(0);
  if (previous != 0) SetConsoleOutputCP(previous);
}

}  // namespace tolvane::cli::win32
