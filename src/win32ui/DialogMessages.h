#pragma once

#include "win32ui/Win32Api.h"

// The main dialog's private window messages.
namespace tolvane::win32 {

// Posted by the worker and the handlers after appending to the log; both parameters 0.
inline constexpr UINT WM_LOG_REFRESH = WM_USER + 500;
// Sent by another thread: lParam points to a std::function<void()> the UI thread runs
// while the sender waits.
inline constexpr UINT WM_CONTROL_OP = WM_APP + 1;
// Posted to itself when the dialog may end: the last modal box of a close request is gone.
inline constexpr UINT WM_FINISH_END = WM_APP + 2;

}  // namespace tolvane::win32
