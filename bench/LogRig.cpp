#include "LogRig.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <array>
#include <string>

#include "protocol/LogLines.h"
#include "ui/LogText.h"
#include "model/ContextLock.h"

namespace tolvane::bench {
namespace {

// The lines one Read of a standard module logs, in order.
constexpr std::array<std::string_view, 9> kReadLines{
    "\r\nTLV-A200 V2.3.7\r\n\r\n", log_lines::kGetVersionDone,  log_lines::kGetPowerDone,
    log_lines::kGetBandDone,       log_lines::kGetUartBaudDone, log_lines::kGetKeyStateDone,
    log_lines::kGetBandwidthDone,  log_lines::kGetHoppingDone,  log_lines::kGetWorkModeDone};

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
  dialog_.OnLogRefresh();  // the first push shows the whole log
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
  std::string log;
  {
    ContextLock hold(ctx_.mutex);
    log = ctx_.logText;
  }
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
