// Renders the real dialog after a Read against the module simulator into a PNG file:
//   tolvane-screenshot [output.png]
// Run with QT_QPA_PLATFORM=offscreen where there is no display (scripts/screenshot.sh).
#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "DialogOnSimulator.h"
#include "ui/CAssistantDlg.h"

using namespace tolvane;
using namespace tolvane::testing;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString output =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshot.png");

  DialogOnSimulator f({.module = {.power = 3,
                                  .band = 3,
                                  .bandwidthCode = 3,  // 10 MHz
                                  .key = "246810",
                                  .fixedMode = true,
                                  .fixedChannel = 24215,
                                  .workMode = 3}});  // repeater, "Repeater"
  if (!f.Open()) {
    std::fprintf(stderr, "The simulator's port did not open.\n");
    return 1;
  }
  if (!f.Read()) {
    std::fprintf(stderr, "The read did not finish.\n");
    return 1;
  }
  const bool saved = f.dialog().grab().save(output, "PNG");
  f.dialog().reject();
  if (!saved) {
    std::fprintf(stderr, "Could not write %s.\n", qPrintable(output));
    return 1;
  }
  return 0;
}
