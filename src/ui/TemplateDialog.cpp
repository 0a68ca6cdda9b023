#include "ui/TemplateDialog.h"

#include <QShowEvent>

#include "ui/AppIcon.h"

namespace tolvane {

TemplateDialog::TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), template_(dialogTemplate), built_(BuildDialog(dialogTemplate, *this)) {
  setWindowIcon(AppIcon());
}

void TemplateDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if ((template_.styles & kDlgSetForeground) != 0 && !event->spontaneous()) {
    raise();
    activateWindow();
  }
}

}  // namespace tolvane
