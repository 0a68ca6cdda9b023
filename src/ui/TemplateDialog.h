#pragma once

#include <QDialog>

#include "res/DialogTemplate.h"
#include "ui/DialogBuilder.h"

namespace tolvane {

// A dialog made from a template: its controls exist once the constructor has run and are
// found by identifier.
class TemplateDialog : public QDialog {
 public:
  TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent);

  QWidget* Control(int id) const { return built_.Find(id); }
  template <class Widget>
  Widget* ControlAs(int id) const {
    return qobject_cast<Widget*>(Control(id));
  }
  const BuiltDialog& controls() const { return built_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const DialogTemplate& template_;
  BuiltDialog built_;
};

}  // namespace tolvane
