#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "protocol/DialogOps.h"
#include "win32ui/Win32Api.h"

namespace tolvane::win32 {

// The control operations carried out directly on the dialog's Win32 controls, addressed by
// identifier; UI thread only. An identifier the dialog does not have, or a control of
// another kind than the operation needs, does nothing and reads as empty.
class ControlOps : public DialogOps {
 public:
  using WarnFunction = std::function<void(std::string_view text, std::string_view caption)>;

  ControlOps(HWND dialog, WarnFunction warn);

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

  // Scrolls an edit down by as many lines as it holds, so its last line is in view.
  void ScrollToEnd(int id);
  void SetFocus(int id);

 private:
  enum class Kind { None, Button, Edit, ComboBox, Static };
  Kind KindOf(HWND control) const;
  HWND ComboBox(int id) const;
  HWND Button(int id) const;

  HWND dialog_;
  WarnFunction warn_;
};

}  // namespace tolvane::win32
