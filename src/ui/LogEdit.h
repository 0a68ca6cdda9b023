#pragma once

#include <QPlainTextEdit>

namespace tolvane {

// The log window: a word-wrapping multi-line edit that takes Return itself. With
// `digitsOnly` typed characters other than digits are refused; pasted text still gets in.
class LogEdit : public QPlainTextEdit {
 public:
  LogEdit(bool digitsOnly, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool digitsOnly_;
};

}  // namespace tolvane
