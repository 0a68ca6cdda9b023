#include "GuiCounts.h"

#include "win32ui/Win32Api.h"
// After windows.h.
#include <psapi.h>

namespace tolvane::bench::win32 {
namespace {

// The process's GDI handle table: 65536 cells of 24 bytes, the type of the object in the
// byte at offset 14 (0 for a free cell); the process environment block points to it at
// offset 0xF8 on 64-bit Windows and Wine.
constexpr size_t kTableOffsetInPeb = 0xF8;
constexpr size_t kCells = 0x10000;
constexpr size_t kCellBytes = 24;
constexpr size_t kTypeOffset = 14;

// The process environment block, from the thread block at gs (x86-64 only).
const unsigned char* ProcessEnvironmentBlock() {
  const unsigned char* peb = nullptr;
  asm("movq %%gs:0x60, %0" : "=r"(peb));
  return peb;
}

long GdiHandlesInTable() {
  const unsigned char* peb = ProcessEnvironmentBlock();
  const auto* table = *reinterpret_cast<const unsigned char* const*>(peb + kTableOffsetInPeb);
  if (table == nullptr) return -1;
  long used = 0;
  for (size_t i = 0; i < kCells; ++i) {
    if (table[i * kCellBytes + kTypeOffset] != 0) ++used;
  }
  return used;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM count) {
  ++*reinterpret_cast<long*>(count);
  EnumChildWindows(window, CountWindow, count);
  return TRUE;
}

BOOL CALLBACK CountOwnTopLevel(HWND window, LPARAM count) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId()) {
    ++*reinterpret_cast<long*>(count);
    EnumChildWindows(window, CountWindow, count);
  }
  return TRUE;
}

}  // namespace

GuiCounts CountGui() {
  GuiCounts counts;
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                           sizeof memory)) {
    counts.workingSetBytes = memory.WorkingSetSize;
    counts.privateBytes = memory.PrivateUsage;
  }
  SetLastError(0);
  const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED && (gdi != 0 || user != 0)) {
    counts.gdiObjects = static_cast<long>(gdi);
    counts.userObjects = static_cast<long>(user);
  }
  counts.gdiHandlesInTable = GdiHandlesInTable();
  EnumWindows(CountOwnTopLevel, reinterpret_cast<LPARAM>(&counts.windows));
  GetProcessHandleCount(GetCurrentProcess(), &counts.kernelHandles);
  return counts;
}

bool HandleTableCountWorks() {
  constexpr int kMade = 10;
  const long before = GdiHandlesInTable();
  HBRUSH brushes[kMade];
  for (int i = 0; i < kMade; ++i) brushes[i] = CreateSolidBrush(RGB(i, 0, 0));
  const long during = GdiHandlesInTable();
  for (HBRUSH brush : brushes) DeleteObject(brush);
  const long after = GdiHandlesInTable();
  return before >= 0 && during == before + kMade && after == before;
}

}  // namespace tolvane::bench::win32
