#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/DialogOps.h"

namespace tolvane {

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
  bool operator==(const WarningBox&) const = default;
};

// The dialog without a screen: every control of the main dialog kept as state, lists starting
// with the items the dialog starts with, and each warning box written down instead of shown
// (it is "dismissed" at once). The engine and the dialog's handlers act on it exactly as they
// act on the real dialog; the command line then reads what the dialog would show, and the
// tests' fake watches how it is used. Safe to use from the engine's thread and another at once.
class HeadlessDialog : public DialogOps {
 public:
  HeadlessDialog();
  HeadlessDialog(const HeadlessDialog&) = delete;
  HeadlessDialog& operator=(const HeadlessDialog&) = delete;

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
  // The selected item's text, or the text of a control that is no list; empty when nothing
  // is selected.
  std::string SelectedText(int id) const;
  std::vector<WarningBox> warnings() const;
  // Warnings raised since the last call.
  std::vector<WarningBox> TakeWarnings();

 protected:
  // For a dialog that watches how it is used. OnOperation runs first in every control
  // operation, on the calling thread, before the dialog's own lock is taken.
  virtual void OnOperation() {}
  // An operation the real dialog could not carry out: an unknown identifier, a list operation
  // on a control that is no list, an insert outside the list. It changed nothing. Runs with
  // the dialog's own lock held.
  virtual void OnMisuse(std::string /*what*/) {}

 private:
  // The caller holds mutex_. nullptr, reported as a misuse of `operation`, for an unknown
  // control (and, for FindList, for one that is no list).
  ControlState* Find(int id, std::string_view operation);
  ControlState* FindList(int id, std::string_view operation);

  mutable std::mutex mutex_;
  std::map<int, ControlState> controls_;
  std::vector<WarningBox> warnings_;
  size_t warningsTaken_ = 0;
};

}  // namespace tolvane
