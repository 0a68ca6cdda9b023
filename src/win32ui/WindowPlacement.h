#pragma once

#include "win32ui/Win32Api.h"

namespace tolvane::win32 {

// Moves `window`, keeping its size, to the middle of the work area (the screen less the task
// bar) of the monitor it is on, as the Qt dialog opens in the middle of its screen. A window
// larger than the work area keeps its top-left corner inside it, so the caption stays in reach.
void CentreOnWorkArea(HWND window);

}  // namespace tolvane::win32
