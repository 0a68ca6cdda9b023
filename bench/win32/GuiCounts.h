#pragma once

#include <cstddef>

namespace tolvane::bench::win32 {

// What this process holds at one moment, for watching a long run for leaks. Windows tells
// the GDI and USER objects (GetGuiResources); Wine does not implement that call, so beside it
// come counts Wine can give: the GDI handles in use in the process's handle table (the table
// Wine shares with the process, laid out as on Windows) and the windows of the process (the
// USER objects a dialog makes most of). Negative: not available here.
struct GuiCounts {
  size_t workingSetBytes = 0;
  size_t privateBytes = 0;
  long gdiObjects = -1;
  long userObjects = -1;
  long gdiHandlesInTable = -1;
  long windows = 0;
  unsigned long kernelHandles = 0;
};

GuiCounts CountGui();

// Whether the handle table count follows GDI objects made and deleted here.
bool HandleTableCountWorks();

}  // namespace tolvane::bench::win32
