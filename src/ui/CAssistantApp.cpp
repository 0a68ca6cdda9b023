/*
 * Gives the Qt application its identity and icon, then runs the main dialog.
 */
#include "ui/CAssistantApp.h"

#include "res/Version.h"
#include "ui/AppIcon.h"
#include "ui/CAssistantDlg.h"
#include "ui/QtText.h"

namespace tolvane {

CAssistantApp::CAssistantApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Tolvane Assistant"));
  setApplicationVersion(qt_text::FromProgramText(kVersionText));
  setDesktopFileName(QStringLiteral("tolvane-assistant"));
  setWindowIcon(AppIcon());
}

int CAssistantApp::InitInstance() {
  CAssistantDlg dialog(ctx_);
  // Blocks until the dialog closes; its result does not affect the returned 0.
  dialog.exec();
  return 0;
}

}  // namespace tolvane
