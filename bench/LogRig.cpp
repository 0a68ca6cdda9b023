#include "LogRig.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <array>
#include <string>

#include "dialog/DialogCore.h"
#include "model/ContextLock.h"
#include "protocol/LogLines.h"
#include "protocol/RequestTable.h"
#include "ui/LogText.h"

namespace tolvane::bench {
namespace {

std::string_view DoneLine(RxState state) {
  return RequestWaitingIn(state)->done;
}

// The lines one Read of a standard module logs, in order.
const std::array<std::string_view, 9> kReadLines{
    "\r\nTLV-A200 V2.3.7\r\n\r\n", DoneLine(RX_GET_VERSION),   DoneLine(RX_GET_POWER),
    DoneLine(RX_GET_BAND),         DoneLine(RX_GET_UART_BAUD), log_lines::kGetKeyStateDone,
    DoneLine(RX_GET_BANDWIDTH),    log_lines::kGetHoppingDone, DoneLine(RX_GET_WORK_MODE)};

std::string LogOf(size_t bytes) {
  std::string log;
  log.reserve(bytes + 64);
  for (size_t i = 0; log.size() < bytes; ++i) log.append(kReadLines[i % kReadLines.size()]);
  return log;
}

}  // namespace

LogRig::LogRig(size_t logBytes) : dialog_(ctx_, ports_.where) {
  {
    ContextLock hold(ctx_.mutex);
    ctx_.logText = LogOf(logBytes);
  }
  dialog_.show();
  dialog_.core().OnLogRefresh();  // the first push shows the whole log
  QApplication::processEvents();
}

std::string_view LogRig::NextLine() {
  return kReadLines[nextLine_++ % kReadLines.size()];
}

void LogRig::AppendLine() {
  ctx_.AppendLog(NextLine());
}

void LogRig::Refresh() {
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
  window->verticalScrollBar()->setValue(window->verticalScrollBar()->maximum());
  QApplication::processEvents();
}

size_t LogRig::logBytes() const {
  ContextLock hold(ctx_.mutex);
  return ctx_.logText.size();
}

}  // namespace tolvane::bench
