/*
 * Keeps the shared log string and an edit window in step both ways. Push carries log text to the
 * window, Pull brings the user's typing back. NoteShown records the size and tail of what both
 * sides last agreed on. logText is touched only under the context's mutex, the window only outside
 * it. Push replaces an edited window, so Pull must run first for typing to survive.
 */
#include "ui/LogBinding.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "model/ContextLock.h"
#include "model/LinkContext.h"
#include "ui/LogText.h"

namespace tolvane {
namespace {

constexpr size_t kTailSize = 64;

std::string TailOf(const std::string& text) {
  return text.size() <= kTailSize ? text : text.substr(text.size() - kTailSize);
}

}  // namespace

LogBinding::LogBinding(LinkContext& ctx, QPlainTextEdit& window) : ctx_(ctx), window_(window) {
  QObject::connect(&window_, &QPlainTextEdit::textChanged, &window_, [this] {
    if (!changingWindow_) windowEdited_ = true;
  });
}

LogBinding::Update LogBinding::TakeUpdate(const std::string& log) {
  // With 100 bytes shown, bytes 36 to 99 are compared and the update starts at 100. The size test
  // comes first so that the compare stays inside the log.
  const bool stillAppended =
      !windowEdited_ && log.size() >= shownSize_ &&
      log.compare(shownSize_ - shownTail_.size(), shownTail_.size(), shownTail_) == 0;
  Update update;
  if (stillAppended) {
    update.text = log.substr(shownSize_);
    update.afterCarriageReturn = !shownTail_.empty() && shownTail_.back() == '\r';
  } else {
    update.replaceAll = true;
    update.text = log;
  }
  NoteShown(log);
  return update;
}

void LogBinding::NoteShown(const std::string& logText) {
  shownSize_ = logText.size();
  shownTail_ = TailOf(logText);
  windowEdited_ = false;
}

void LogBinding::Push() {
  Update update;
  {
    ContextLock hold(ctx_.mutex);
    update = TakeUpdate(ctx_.logText);
  }
  Apply(update);
}

void LogBinding::Apply(const Update& update) {
  if (update.replaceAll) {
    ReplaceWindowText(LogToDisplay(update.text));
  } else if (!update.text.empty()) {
    AppendToWindow(LogToDisplay(update.text, update.afterCarriageReturn));
  }
}

void LogBinding::Pull() {
  if (!windowEdited_) return;  // the window shows what logText held: nothing was typed
  const std::string typed = LogFromDisplay(window_.toPlainText());
  ContextLock hold(ctx_.mutex);
  std::string& log = ctx_.logText;
  const bool appendedSincePush =
      log.size() >= shownSize_ &&
      log.compare(shownSize_ - shownTail_.size(), shownTail_.size(), shownTail_) == 0;
  // Text logged since the last Push is not in the window yet, so it goes behind the typing. If
  // "ab" was shown, the log is now "abcd" and the window "abX", the log becomes "abXcd"; noting
  // just "abX" makes the next Push append "cd".
  std::string appended = appendedSincePush ? log.substr(shownSize_) : std::string();
  log = typed + appended;
  NoteShown(typed);
}

void LogBinding::Clear() {
  {
    ContextLock hold(ctx_.mutex);
    ctx_.logText.clear();
    NoteShown(ctx_.logText);
  }
  ReplaceWindowText(QString());
}

void LogBinding::ReplaceWindowText(const QString& text) {
  // setPlainText emits textChanged at once; the flag keeps that from counting as typing.
  changingWindow_ = true;
  window_.setPlainText(text);
  changingWindow_ = false;
}

void LogBinding::AppendToWindow(const QString& text) {
  changingWindow_ = true;
  // The appended lines are not the user's edits: keep them out of the undo history.
  window_.document()->setUndoRedoEnabled(false);
  QTextCursor end(window_.document());
  end.movePosition(QTextCursor::End);
  end.insertText(text);
  window_.document()->setUndoRedoEnabled(true);
  changingWindow_ = false;
}

}  // namespace tolvane
