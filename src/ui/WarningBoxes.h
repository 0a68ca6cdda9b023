#pragma once

#include <QPointer>
#include <string_view>
#include <vector>

class QMessageBox;
class QWidget;

namespace tolvane {

// The one way the dialog warns the user: a modal box with the warning icon, a text and a
// caption, owned by the dialog. Boxes still open when the dialog goes away are closed, so
// whoever waits on one (a handler or the worker) is released.
class WarningBoxes {
 public:
  explicit WarningBoxes(QWidget& owner);

  // Returns when the user has dismissed the box, or at once after CloseAll.
  void Show(std::string_view text, std::string_view caption);
  void CloseAll();

 private:
  QWidget& owner_;
  std::vector<QPointer<QMessageBox>> open_;
  bool closed_ = false;
};

}  // namespace tolvane
