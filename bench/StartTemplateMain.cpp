// The assistant's main dialog built from its template with nothing behind it: no worker, no
// port list, no bindings. Timed beside the assistant by tolvane-bench-startup, it tells the
// cost of the dialog's own controls from what the assistant adds to them.
#include <QApplication>

#include "ShownProbe.h"
#include "res/Resources.h"
#include "ui/AppIcon.h"
#include "ui/TemplateDialog.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setWindowIcon(tolvane::AppIcon());  // as the assistant's application object does
  tolvane::bench::ShownProbe probe(app);
  tolvane::TemplateDialog dialog(tolvane::MainDialogTemplate(), nullptr);
  dialog.exec();
  return 0;
}
