/*
 * Runs a dialog template as a modal window until OK or Cancel ends it, then reduces the result to
 * an exit code.
 */
#include "PlainDialog.h"

#include "win32ui/DlgTemplateEx.h"

namespace tolvane::bench::win32 {
namespace {

INT_PTR CALLBACK CloseOnly(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

int RunPlainDialog(const DialogTemplate& source) {
  const tolvane::win32::DlgTemplateEx dialog(source);
  // EndDialog hands back IDOK or IDCANCEL, so -1 means the dialog failed.
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), nullptr, CloseOnly, 0) ==
                 -1
             ? 1
             : 0;
}

}  // namespace tolvane::bench::win32
