#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "dialog/HeadlessDialog.h"

namespace tolvane {

// Stands in for the dialog in tests: the dialog without a screen, so tests judge the state the
// dialog's controls end in, plus a record of how it was used: operations the real dialog
// could not carry out, and operations called while the calling thread held a context lock.
// Safe to operate from a worker thread while a test inspects it.
class FakeDialog : public HeadlessDialog {
 public:
  void Warn(std::string_view text, std::string_view caption) override;

  // Inspection; each returns a copy.
  bool Enabled(int id) const { return Control(id).enabled; }
  bool Checked(int id) const { return Control(id).checked; }
  int Selection(int id) const { return Control(id).selection; }
  std::vector<std::string> Items(int id) const { return Control(id).items; }
  std::vector<std::string> misuses() const;

  // Runs `hook` on the calling thread each time a warning box is raised, after recording it:
  // it acts as the user while the box is up.
  void SetWarnHook(std::function<void(const WarningBox&)> hook);

  // Operations called by a thread that held a context lock: control operations wait for the
  // UI thread, which may need that lock. Every operation checks its own calling thread.
  int lockViolations() const;

 private:
  void OnOperation() override;
  void OnMisuse(std::string what) override;

  mutable std::mutex mutex_;
  std::vector<std::string> misuses_;
  std::function<void(const WarningBox&)> warnHook_;
  int lockViolations_ = 0;
};

}  // namespace tolvane
