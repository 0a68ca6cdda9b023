#include "LogRefreshRig.h"

#include <chrono>
#include <string>

#include "ReadLog.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "win32ui/DialogMessages.h"

namespace tolvane::bench::win32 {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

LogRefreshRig::LogRefreshRig(size_t logBytes) : profile_(dialog_.dialog(), IDC_LOG) {
  std::string log = ReadLogOf(logBytes);
  const std::string_view last = ReadLogLine(0);
  log.resize(log.size() - last.size());  // it ends with a whole Read, the last line appended
  {
    ContextLock hold(dialog_.context().mutex);
    dialog_.context().logText = std::move(log);
  }
  dialog_.OnUiThread([&] {
    dialog_.context().AppendLog(last);
    firstPush_ = HandleQueue();
  });
}

LogRefreshRig::Refresh LogRefreshRig::AppendLineAndRefresh() {
  Refresh refresh;
  dialog_.OnUiThread([&] {
    dialog_.context().AppendLog(ReadLogLine(nextLine_++));
    refresh = HandleQueue();
  });
  return refresh;
}

// The dialog's own loop would take the same messages in the same order: the refresh
// request, then the paint that the change left (a thread is given its paint messages once
// nothing else is queued).
LogRefreshRig::Refresh LogRefreshRig::HandleQueue() {
  const HWND log = dialog_.Control(IDC_LOG);
  profile_.Take();
  Refresh refresh;
  const auto start = Clock::now();
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    const auto dispatched = Clock::now();
    TranslateMessage(&message);
    DispatchMessageW(&message);
    const double ms = MsSince(dispatched);
    if (message.message == tolvane::win32::WM_LOG_REFRESH) {
      refresh.handlerMs += ms;
    } else if (message.message == WM_PAINT && message.hwnd == log) {
      refresh.logPaintMs += ms;
    } else {
      refresh.otherMs += ms;
    }
  }
  refresh.totalMs = MsSince(start);
  refresh.sentMs = profile_.Take();
  return refresh;
}

size_t LogRefreshRig::logBytes() {
  ContextLock hold(dialog_.context().mutex);
  return dialog_.context().logText.size();
}

}  // namespace tolvane::bench::win32
