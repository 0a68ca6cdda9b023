/*
 * Times how long after Arm() a chosen line reaches the log window and, if asked, when the worker
 * is next found idle. Two hooks on the dialog's thread note the marks as messages pass, while the
 * thread that armed the watch blocks in Wait() on an event. The marks are shared between the two
 * threads, so Arm() must come before each Wait().
 */
#include "LogWatch.h"

#include <vector>

#include "win32ui/DialogMessages.h"

namespace tolvane::bench::win32 {
namespace {

// Hook procedures get no user pointer, so they reach the watch through this.
LogWatch* active = nullptr;

bool WorkerIdle(const LinkContext& ctx) {
  const LinkContext::Progress progress = ctx.RequestProgress();
  return progress.rxState == RX_IDLE && !progress.readAll;
}

}  // namespace

LogWatch::LogWatch(HWND dialog, int logId, const LinkContext& ctx)
    : log_(GetDlgItem(dialog, logId)),
      ctx_(ctx),
      finished_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  active = this;
  // Hook procedures of this program may watch another of its threads without a module.
  const DWORD uiThread = GetWindowThreadProcessId(dialog, nullptr);
  afterSent_ = SetWindowsHookExW(WH_CALLWNDPROCRET, AfterSent, nullptr, uiThread);
  taken_ = SetWindowsHookExW(WH_GETMESSAGE, Taken, nullptr, uiThread);
}

LogWatch::~LogWatch() {
  if (afterSent_ != nullptr) UnhookWindowsHookEx(afterSent_);
  if (taken_ != nullptr) UnhookWindowsHookEx(taken_);
  active = nullptr;
  CloseHandle(finished_);
}

// Disarming first makes the hooks ignore messages while the marks are reset; arming comes last,
// once the line and start time are in place.
void LogWatch::Arm(std::wstring line, bool untilIdle) {
  armed_ = false;
  line_ = std::move(line);
  untilIdle_ = untilIdle;
  lineMs_ = -1;
  idleMs_ = -1;
  refreshTakenMs_ = -1;
  refreshToLineMs_ = -1;
  {
    std::lock_guard hold(doneMutex_);
    doneMs_.clear();
  }
  ResetEvent(finished_);
  armedAt_ = std::chrono::steady_clock::now();
  armed_ = true;
}

// Must not run on the dialog's thread, which has to keep handling messages for the hooks to fire.
// After a time-out, marks not reached are still -1.
LogWatch::Marks LogWatch::Wait(std::chrono::milliseconds limit) {
  WaitForSingleObject(finished_, static_cast<DWORD>(limit.count()));
  armed_ = false;
  std::lock_guard hold(doneMutex_);
  return Marks{lineMs_, idleMs_, refreshToLineMs_, doneMs_};
}

double LogWatch::Elapsed() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - armedAt_)
      .count();
}

bool LogWatch::Finished() const {
  return lineMs_ >= 0 && (!untilIdle_ || idleMs_ >= 0);
}

// The log window's text is set or appended to by messages sent to it on the UI thread.
LRESULT CALLBACK LogWatch::AfterSent(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  // This hook runs after the window procedure has returned, so the new text is already in the
  // window.
  if (code == HC_ACTION && active != nullptr && sent->hwnd == active->log_ &&
      (sent->message == EM_REPLACESEL || sent->message == WM_SETTEXT)) {
    active->OnLogChanged(reinterpret_cast<const wchar_t*>(sent->lParam));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The worker asks for a refresh after every read, also after the exit answer that sets it idle.
LRESULT CALLBACK LogWatch::Taken(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  // A message only peeked at stays queued and would be seen again, so only removal counts.
  if (code == HC_ACTION && wParam == PM_REMOVE && active != nullptr &&
      message->message == tolvane::win32::WM_LOG_REFRESH) {
    active->OnRefreshTaken();
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void LogWatch::OnLogChanged(const wchar_t* added) {
  if (!armed_) return;
  if (added != nullptr && std::wstring_view(added).find(L"Done!") != std::wstring_view::npos) {
    std::lock_guard hold(doneMutex_);
    doneMs_.push_back(Elapsed());
  }
  if (lineMs_ >= 0) return;
  std::vector<wchar_t> text(static_cast<size_t>(GetWindowTextLengthW(log_)) + 1);
  GetWindowTextW(log_, text.data(), static_cast<int>(text.size()));
  if (std::wstring_view(text.data()).find(line_) == std::wstring_view::npos) return;
  lineMs_ = Elapsed();
  // A refresh taken at 40 ms with the line in at 43 ms gives 3 ms.
  if (refreshTakenMs_ >= 0) refreshToLineMs_ = lineMs_ - refreshTakenMs_;
  if (Finished()) SetEvent(finished_);
}

void LogWatch::OnRefreshTaken() {
  // Later refreshes overwrite this until the line appears, leaving the one that brought it. That
  // refresh is seen before its handler runs, so idleness can only be noted at a later one.
  if (armed_ && lineMs_ < 0) refreshTakenMs_ = Elapsed();
  if (!armed_ || !untilIdle_ || lineMs_ < 0 || idleMs_ >= 0 || !WorkerIdle(ctx_)) return;
  idleMs_ = Elapsed();
  if (Finished()) SetEvent(finished_);
}

}  // namespace tolvane::bench::win32
