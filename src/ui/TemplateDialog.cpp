/*
 * Builds the controls in the constructor and, on a program's own show, may bring the window to the
 * front.
 */
#include "ui/TemplateDialog.h"

#include <QGuiApplication>
#include <QShowEvent>

#include "ui/AppIcon.h"

namespace tolvane {

// Only a reference to the template is kept, so the template must outlive the dialog.
TemplateDialog::TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), template_(dialogTemplate), built_(BuildDialog(dialogTemplate, *this)) {
  setWindowIcon(AppIcon());
}

void TemplateDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Offscreen rendering (tests, screenshots) has no window stacking to change.
  const bool stacked = QGuiApplication::platformName() != QLatin1String("offscreen");
  // A spontaneous show comes from the window system, such as a restore, and must not steal
  // activation.
  if ((template_.styles & kDlgSetForeground) != 0 && !event->spontaneous() && stacked) {
    raise();
    activateWindow();
  }
}

}  // namespace tolvane
