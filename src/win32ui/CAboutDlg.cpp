/*
 * Shows a modal box whose template is built on the first call and kept for later ones.
 */
#include "win32ui/CAboutDlg.h"

#include "res/Resources.h"
#include "win32ui/DlgTemplateEx.h"

namespace tolvane::win32 {
namespace {

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      // The close box and Esc arrive as IDCANCEL too, through the system's default dialog
      // handling, so this one test covers each way out.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

INT_PTR CAboutDlg::DoModal(HWND owner) {
  static const DlgTemplateEx kTemplate(AboutDialogTemplate());
  return DialogBoxIndirectParamW(instance_, kTemplate.get(), owner, AboutProc, 0);
}

}  // namespace tolvane::win32
