/*
 * Puts log text into an edit window, reads it back, and tells the user's changes from its own. The
 * textChanged handler sets edited_ unless changingWindow_ is up, which Replace and Append raise
 * around their changes.
 */
#include "ui/LogWindow.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "ui/LogText.h"

namespace tolvane {

LogWindow::LogWindow(QPlainTextEdit& window) : window_(window) {
  QObject::connect(&window_, &QPlainTextEdit::textChanged, &window_, [this] {
    if (!changingWindow_) edited_ = true;
  });
}

void LogWindow::Replace(std::string_view log) {
  changingWindow_ = true;
  window_.setPlainText(LogToDisplay(log));
  changingWindow_ = false;
  edited_ = false;
}

void LogWindow::Append(std::string_view text, bool afterCarriageReturn) {
  changingWindow_ = true;
  // The appended lines are not the user's edits: keep them out of the undo history.
  window_.document()->setUndoRedoEnabled(false);
  // A separate cursor does the insertion, so text the user has selected is not replaced.
  QTextCursor end(window_.document());
  end.movePosition(QTextCursor::End);
  end.insertText(LogToDisplay(text, afterCarriageReturn));
  window_.document()->setUndoRedoEnabled(true);
  changingWindow_ = false;
  edited_ = false;
}

std::string LogWindow::Text() const {
  return LogFromDisplay(window_.toPlainText());
}

void LogWindow::ScrollToEnd() {
  QScrollBar* scroll = window_.verticalScrollBar();
  scroll->setValue(scroll->maximum());
}

}  // namespace tolvane
