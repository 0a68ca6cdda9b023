#pragma once

#include "win32ui/Win32Api.h"

namespace tolvane::bench::win32 {

// The visible top-level window of another process, once the process has painted it: no part
// of it or of its controls is waiting to be painted, and the process waits for input with
// nothing left in its queue. Null while that is not so. Asked from outside the process, as
// a launcher timing its start-up asks it.
HWND PaintedDialog(DWORD processId, HANDLE process);

// The visible top-level window of another process, painted or not; null while there is none.
HWND VisibleDialog(DWORD processId);

}  // namespace tolvane::bench::win32
