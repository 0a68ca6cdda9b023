#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "model/LinkContext.h"
#include "win32ui/Win32Api.h"

namespace tolvane::bench::win32 {

// Watches the dialog's log window from inside the dialog's UI thread (hooks on that thread),
// so that the moment a line is put into the window is taken as it happens, without polling.
// One watch at a time.
class LogWatch {
 public:
  // When the line was put into the log window and, when asked for, when the worker had then
  // become idle (the exit from configuration mode at the end of a Read, which logs no line).
  // Milliseconds after Arm(); negative: not within the time-out. Beside them, what explains
  // them: how long the UI thread took from taking the refresh request off its queue to having
  // the line in the window, and when each result line ("... Done!") was put in, one a poll.
  struct Marks {
    double lineMs = -1;
    double idleMs = -1;
    double refreshToLineMs = -1;
    std::vector<double> doneMs;
  };

  LogWatch(HWND dialog, int logId, const LinkContext& ctx);
  ~LogWatch();
  LogWatch(const LogWatch&) = delete;
  LogWatch& operator=(const LogWatch&) = delete;

  // Starts the clock and looks for `line` from now on.
  void Arm(std::wstring line, bool untilIdle);
  Marks Wait(std::chrono::milliseconds limit);

 private:
  static LRESULT CALLBACK AfterSent(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK Taken(int code, WPARAM wParam, LPARAM lParam);
  void OnLogChanged(const wchar_t* added);
  void OnRefreshTaken();
  double Elapsed() const;
  bool Finished() const;

  HWND log_;
  const LinkContext& ctx_;
  HHOOK afterSent_ = nullptr;
  HHOOK taken_ = nullptr;
  HANDLE finished_;
  std::wstring line_;
  bool untilIdle_ = false;
  std::atomic<bool> armed_{false};
  std::chrono::steady_clock::time_point armedAt_;
  std::atomic<double> lineMs_{-1};
  std::atomic<double> idleMs_{-1};
  std::atomic<double> refreshTakenMs_{-1};
  std::atomic<double> refreshToLineMs_{-1};
  std::mutex doneMutex_;
  std::vector<double> doneMs_;
};

}  // namespace tolvane::bench::win32
