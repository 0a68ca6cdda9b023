#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/DialogOps.h"

namespace tolvane::cli {

// What one control shows. Lists keep their items and selection, option buttons their check,
// edits their text; every control its enabled state.
struct ControlState {
  bool enabled = true;
  bool checked = false;
  bool isList = false;
  std::vector<std::string> items;
  int selection = -1;
  std::string text;
};

struct WarningBox {
  std::string text;
  std::string caption;
};

// The dialog without a screen: every control of the main dialog kept as state, lists starting
// with the items the dialog starts with, and each warning box written down instead of shown
// (it is "dismissed" at once). The engine and the dialog's handlers act on it exactly as they
// act on the real dialog; the command line then reads what the dialog would show. Safe to use
// from the engine's thread and the caller's at once.
class HeadlessDialog : public DialogOps {
 public:
  HeadlessDialog();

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

  ControlState Control(int id) const;
  // The selected item's text; empty when nothing is selected.
  std::string SelectedText(int id) const;
  std::vector<WarningBox> warnings() const;
  // Warnings raised since the last call.
  std::vector<WarningBox> TakeWarnings();

 private:
  ControlState* Find(int id);  // caller holds mutex_; nullptr for an unknown control
  ControlState* FindList(int id);

  mutable std::mutex mutex_;
  std::map<int, ControlState> controls_;
  std::vector<WarningBox> warnings_;
  size_t warningsTaken_ = 0;
};

}  // namespace tolvane::cli
