#pragma once

#include <unordered_map>
#include <vector>

#include "res/DialogTemplate.h"

class QButtonGroup;
class QDialog;
class QWidget;

namespace tolvane {

// The widgets made from a template.
struct BuiltDialog {
  std::vector<QWidget*> controls;           // template order
  std::unordered_map<int, QWidget*> byId;   // controls with an identifier
  std::vector<QButtonGroup*> optionGroups;  // one per control group holding option buttons

  QWidget* Find(int id) const;
};

// Name of the dynamic property that carries each widget's control identifier.
inline constexpr const char* kControlIdProperty = "controlId";

// Makes `dialog` into the template's window: font, caption, frame and fixed size, then one
// child widget per control in template order (which is the tab order), then the lists'
// initial items. Widgets are named after their identifier's symbol.
BuiltDialog BuildDialog(const DialogTemplate& dialogTemplate, QDialog& dialog);

}  // namespace tolvane
