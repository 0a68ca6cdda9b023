/*
 * Shows a dialog on a log of a given size and splits each refresh into an append, which the caller
 * leaves untimed, and a display step. AppendLine goes with Refresh, AppendLineQuietly with
 * RefreshWholeText.
 */
#include "LogRig.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <string>

#include "ReadLog.h"
#include "dialog/DialogCore.h"
#include "model/ContextLock.h"
#include "ui/LogText.h"

namespace tolvane::bench {

LogRig::LogRig(size_t logBytes) : dialog_(ctx_, ports_.where) {
  {
    ContextLock hold(ctx_.mutex);
    ctx_.logText = ReadLogOf(logBytes);
  }
  dialog_.show();
  dialog_.core().OnLogRefresh();  // the first push shows the whole log
  QApplication::processEvents();
}

std::string_view LogRig::NextLine() {
  return ReadLogLine(nextLine_++);
}

void LogRig::AppendLine() {
  ctx_.AppendLog(NextLine());
}

void LogRig::Refresh() {
  // Delivers a refresh event already posted to the dialog at once; processEvents then handles the
  // repaint, so both fall within the measured time.
  QCoreApplication::sendPostedEvents(&dialog_, kLogRefreshEvent);
  QApplication::processEvents();
}

void LogRig::AppendLineQuietly() {
  ContextLock hold(ctx_.mutex);
  ctx_.logText.append(NextLine());
}

void LogRig::RefreshWholeText() {
  const std::string log = ctx_.LogText();
  auto* window = qobject_cast<QPlainTextEdit*>(testing::Child(dialog_, "IDC_LOG"));
  window->setPlainText(LogToDisplay(log));
  // Replacing the whole text resets the scroll position, so the view is moved back to the newest
  // line.
  window->verticalScrollBar()->setValue(window->verticalScrollBar()->maximum());
  QApplication::processEvents();
}

size_t LogRig::logBytes() const {
  ContextLock hold(ctx_.mutex);
  return ctx_.logText.size();
}

}  // namespace tolvane::bench
