#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "protocol/DialogOps.h"
#include "win32ui/Win32Api.h"

namespace tolvane::win32 {

// The control operations for any thread: each one is sent to the dialog window as one
// WM_CONTROL_OP, so the UI thread carries it out on `direct` while the caller waits; on the
// UI thread the message is a plain call. After Close every operation returns at once with a
// neutral result (false, -1, empty) and sends nothing, so a worker still running while the
// dialog ends never reaches its windows.
class Win32Ops : public DialogOps {
 public:
  Win32Ops(HWND dialog, DialogOps& direct);

  void EnableWindow(int id, bool enable) override;
  void SetCheck(int id, bool checked) override;
  bool GetCheck(int id) override;
  int GetCurSel(int id) override;
  void SetCurSel(int id, int index) override;
  int SelectString(int id, std::string_view text) override;
  void ResetContent(int id) override;
  void InsertString(int id, int index, std::string_view text) override;
  void SetWindowText(int id, std::string_view text) override;
  std::string GetWindowText(int id) override;
  void Warn(std::string_view text, std::string_view caption) override;

  void Close() { closed_ = true; }
  bool closed() const { return closed_; }

  // The dialog's handler of WM_CONTROL_OP.
  static void Run(LPARAM work);

 private:
  void Send(const std::function<void()>& work);

  HWND dialog_;
  DialogOps& direct_;
  std::atomic<bool> closed_{false};
};

}  // namespace tolvane::win32
