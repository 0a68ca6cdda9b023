/*
 * Runs the main dialog; a DoModal result of -1 becomes exit code 1, otherwise 0.
 */
#include "win32ui/CAssistantApp.h"

#include "win32ui/CAssistantDlg.h"

namespace tolvane::win32 {

int CAssistantApp::InitInstance() {
  CAssistantDlg dialog(ctx_, instance_);
  return dialog.DoModal() == -1 ? 1 : 0;
}

}  // namespace tolvane::win32
