/*
 * Centres a window by halving the free space on each axis of its monitor's work area, and leaves
 * it in place if either query fails.
 */
#include "win32ui/WindowPlacement.h"

#include <algorithm>

namespace tolvane::win32 {

void CentreOnWorkArea(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT frame{};
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor) ||
      !GetWindowRect(window, &frame)) {
    return;
  }
  const RECT& work = monitor.rcWork;
  // A work area from 0 to 1920 and a window 800 wide give 560; a window 2000 wide gives -40, which
  // max lifts to 0.
  const int x = work.left + (work.right - work.left - (frame.right - frame.left)) / 2;
  const int y = work.top + (work.bottom - work.top - (frame.bottom - frame.top)) / 2;
  SetWindowPos(window, nullptr, std::max(x, static_cast<int>(work.left)),
               std::max(y, static_cast<int>(work.top)), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tolvane::win32
