#include "PaintedDialog.h"

namespace tolvane::bench::win32 {
namespace {

struct Search {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK TakeVisibleTopLevel(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window) ||
      GetWindow(window, GW_OWNER) != nullptr) {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

BOOL CALLBACK FindUnpainted(HWND child, LPARAM unpainted) {
  if (!IsWindowVisible(child) || !GetUpdateRect(child, nullptr, FALSE)) return TRUE;
  *reinterpret_cast<bool*>(unpainted) = true;
  return FALSE;
}

bool WaitsToBePainted(HWND window) {
  if (GetUpdateRect(window, nullptr, FALSE)) return true;
  bool unpainted = false;
  EnumChildWindows(window, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
  return unpainted;
}

}  // namespace

HWND VisibleDialog(DWORD processId) {
  Search search{processId, nullptr};
  EnumWindows(TakeVisibleTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND PaintedDialog(DWORD processId, HANDLE process) {
  HWND dialog = VisibleDialog(processId);
  if (dialog == nullptr) return nullptr;
  // Idle: the thread has asked for its next message and found none, so the paint messages,
  // which a thread is given only when nothing else is queued, have all been handled.
  if (WaitForInputIdle(process, 0) != 0) return nullptr;
  return WaitsToBePainted(dialog) ? nullptr : dialog;
}

}  // namespace tolvane::bench::win32
