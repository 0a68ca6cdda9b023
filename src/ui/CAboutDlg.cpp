/*
 * Builds the About box from its template and connects OK, if the template yields that button, to
 * accept.
 */
#include "ui/CAboutDlg.h"

#include <QPushButton>

#include "res/ResourceIds.h"
#include "res/Resources.h"

namespace tolvane {

CAboutDlg::CAboutDlg(QWidget* parent) : TemplateDialog(AboutDialogTemplate(), parent) {
  if (auto* ok = ControlAs<QPushButton>(kIdOk)) {
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  }
}

}  // namespace tolvane
