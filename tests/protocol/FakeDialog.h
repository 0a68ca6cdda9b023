#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/DialogOps.h"

namespace tolvane {

// What one control of the main dialog shows.
struct ControlState {
  bool enabled = true;
  bool checked = false;
  bool isList = false;
  std::vector<std::string> items;
  int selection = -1;
  std::string text;
};

struct Warning {
  std::string text;
  std::string caption;
  bool operator==(const Warning&) const = default;
};

// Stands in for the dialog: keeps the state of every control of the main template (lists
// start with their template items) and records warning boxes, so tests judge the dialog's
// resulting state. Safe to operate from a worker thread while a test inspects it.
class FakeDialog : public DialogOps {
 public:
  FakeDialog();
  FakeDialog(const FakeDialog&) = delete;
  FakeDialog& operator=(const FakeDialog&) = delete;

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

  // Inspection; each returns a copy.
  ControlState Control(int id) const;
  bool Enabled(int id) const { return Control(id).enabled; }
  bool Checked(int id) const { return Control(id).checked; }
  int Selection(int id) const { return Control(id).selection; }
  std::vector<std::string> Items(int id) const { return Control(id).items; }
  std::string SelectedText(int id) const;
  std::vector<Warning> warnings() const;
  // Operations the real dialog could not carry out: an unknown identifier, a list operation
  // on a control that is no list, an insert outside the list.
  std::vector<std::string> misuses() const;

  // Runs `hook` on the calling thread each time a warning box is raised, after recording it:
  // it acts as the user while the box is up.
  void SetWarnHook(std::function<void(const Warning&)> hook);

  // Operations called by a thread that held a context lock: control operations wait for the
  // UI thread, which may need that lock. Every operation checks its own calling thread.
  int lockViolations() const;

 private:
  ControlState* Find(int id, std::string_view operation);  // caller holds mutex_
  ControlState* FindList(int id, std::string_view operation);
  void CheckLockFree();

  mutable std::mutex mutex_;
  std::map<int, ControlState> controls_;
  std::vector<Warning> warnings_;
  std::vector<std::string> misuses_;
  std::function<void(const Warning&)> warnHook_;
  int lockViolations_ = 0;
};

}  // namespace tolvane
