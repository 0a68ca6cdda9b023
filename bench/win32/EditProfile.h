#pragma once

#include <chrono>
#include <map>
#include <vector>

#include "win32ui/Win32Api.h"

namespace tolvane::bench::win32 {

// Where the time of the log window goes: each message sent to one window on the dialog's UI
// thread is timed from the moment its window procedure is called to its return (hooks on that
// thread), summed by message. A message the window sends itself meanwhile is counted both
// alone and in the one that sent it. One profile at a time.
class EditProfile {
 public:
  EditProfile(HWND dialog, int windowId);
  ~EditProfile();
  EditProfile(const EditProfile&) = delete;
  EditProfile& operator=(const EditProfile&) = delete;

  // Milliseconds by message since the last Take(); read it when the UI thread is known to be
  // between messages (after a message sent to it has returned).
  std::map<UINT, double> Take();

  // The name of a message a log window is sent, or its number.
  static const char* NameOf(UINT message);

 private:
  static LRESULT CALLBACK Before(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK After(int code, WPARAM wParam, LPARAM lParam);

  HWND window_;
  HHOOK before_ = nullptr;
  HHOOK after_ = nullptr;
  std::vector<std::chrono::steady_clock::time_point> started_;
  std::map<UINT, double> ms_;
};

}  // namespace tolvane::bench::win32
