// Renders the real dialog after a Read against the module simulator into a PNG file:
//   tolvane-screenshot [output.png]
// Run with QT_QPA_PLATFORM=offscreen where there is no display (scripts/screenshot.sh).
#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "UiTestSupport.h"
#include "model/ContextLock.h"
#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"

using namespace tolvane;
using namespace tolvane::testing;

namespace {

ModuleSettings ShownSettings() {
  ModuleSettings settings;
  settings.power = 3;
  settings.band = 3;
  settings.bandwidthCode = 3;  // 10 MHz
  settings.key = "246810";
  settings.fixedMode = true;
  settings.fixedChannel = 24215;
  settings.workMode = 3;  // repeater, "Repeater"
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString output =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshot.png");

  SimulatedModule module(ShownSettings());
  LinkContext ctx;
  CAssistantDlg dialog(ctx, module.where());
  dialog.show();
  if (!OpenSimPort(dialog)) {
    std::fprintf(stderr, "The simulator's port did not open.\n");
    return 1;
  }
  Click(dialog, "IDC_READ");
  const bool readDone = WaitUntil(
      [&] {
        ContextLock hold(ctx.mutex);
        return !ctx.readAll && ctx.rxState == RX_IDLE &&
               ctx.logText.find("Working Mode") != std::string::npos;
      },
      10000);
  if (!readDone) {
    std::fprintf(stderr, "The read did not finish.\n");
    return 1;
  }
  WaitUntil([] { return false; }, 300);  // let the last refresh land
  const bool saved = dialog.grab().save(output, "PNG");
  dialog.reject();
  if (!saved) {
    std::fprintf(stderr, "Could not write %s.\n", qPrintable(output));
    return 1;
  }
  return 0;
}
