/*
 * Filters key presses before the base edit sees them, so refused characters never reach the text.
 */
#include "ui/LogEdit.h"

#include <QApplication>
#include <QKeyEvent>

namespace tolvane {
namespace {

// Printable characters other than digits, typed without a shortcut modifier.
bool IsRefusedTyping(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    return false;
  }
  const QString typed = event.text();
  for (const QChar c : typed) {
    // Backspace and Return yield control characters, which are not printable, so they pass.
    if (c.isPrint() && !(c >= u'0' && c <= u'9')) return true;
  }
  return false;
}

}  // namespace

LogEdit::LogEdit(bool digitsOnly, QWidget* parent)
    : QPlainTextEdit(parent), digitsOnly_(digitsOnly) {
  // Tab moves the focus on instead of entering a tab.
  setTabChangesFocus(true);
}

void LogEdit::keyPressEvent(QKeyEvent* event) {
  if (digitsOnly_ && IsRefusedTyping(*event)) {
    QApplication::beep();
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

}  // namespace tolvane
