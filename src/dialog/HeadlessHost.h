#pragma once

#include <string>
#include <string_view>

#include "dialog/DialogHost.h"

namespace tolvane {

// The dialog's host without a window: the log window is a string nobody types into, and
// refreshes are not needed because the command line reads the log from the context itself.
class HeadlessHost : public DialogHost {
 public:
  void ReplaceLogWindowText(std::string_view log) override;
  void AppendToLogWindow(std::string_view text, bool afterCarriageReturn) override;
  std::string LogWindowText() override;
  bool LogWindowEdited() override;
  void AcceptLogWindowEdits() override;
  void ScrollLogWindowToEnd() override;
  void FocusLogWindow() override;
  void PostLogRefresh() override;

 private:
  std::string window_;
};

}  // namespace tolvane
