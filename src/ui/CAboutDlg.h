#pragma once

#include "ui/TemplateDialog.h"

namespace tolvane {

// The About box, made from template 100. OK (or Enter, or Esc) closes it.
class CAboutDlg : public TemplateDialog {
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace tolvane
