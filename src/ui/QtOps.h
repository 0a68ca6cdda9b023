#pragma once

#include <string>
#include <string_view>

#include "protocol/DialogOps.h"
#include "ui/UiDispatcher.h"

namespace tolvane {

// The control operations for any thread: each one is carried out on `direct` on the UI thread
// (the thread that made this object) while the caller waits; on the UI thread it is a plain
// call. After Close an operation from another thread returns at once with a neutral result
// (false, -1, empty) and touches nothing, so a worker still running while the dialog ends
// never reaches its widgets.
class QtOps : public DialogOps {
 public:
  explicit QtOps(DialogOps& direct);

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

  // Releases every caller waiting on an operation and refuses new ones from other threads.
  void Close() { dispatcher_.Close(); }
  bool closed() const { return dispatcher_.closed(); }

 private:
  DialogOps& direct_;
  UiDispatcher dispatcher_;
};

}  // namespace tolvane
