#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "protocol/DialogOps.h"
#include "ui/DialogBuilder.h"

namespace tolvane {

// The control operations carried out directly on the dialog's widgets; UI thread only.
// Operations on an identifier the dialog does not have do nothing and read as empty.
// Where a widget does more on its own than the operation says (a list selects the first item
// put into it), the operation takes that back.
class WidgetOps : public DialogOps {
 public:
  using WarnFunction = std::function<void(std::string_view text, std::string_view caption)>;

  WidgetOps(const BuiltDialog& controls, WarnFunction warn);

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

 private:
  const BuiltDialog& controls_;
  WarnFunction warn_;
};

}  // namespace tolvane
