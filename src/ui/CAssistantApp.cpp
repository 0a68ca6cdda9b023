#include "ui/CAssistantApp.h"

#include "res/Version.h"
#include "ui/AppIcon.h"
#include "ui/CAssistantDlg.h"

namespace tolvane {

CAssistantApp::CAssistantApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Tolvane Assistant"));
  setApplicationVersion(
      QString::fromLatin1(kVersionText.data(), static_cast<qsizetype>(kVersionText.size())));
  setDesktopFileName(QStringLiteral("tolvane-assistant"));
  setWindowIcon(AppIcon());
}

int CAssistantApp::InitInstance() {
  CAssistantDlg dialog(ctx_);
  dialog.exec();
  return 0;
}

}  // namespace tolvane
