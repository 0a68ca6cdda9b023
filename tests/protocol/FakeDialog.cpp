/*
 * Adds a record of use to the headless dialog, with mutex_ guarding it because the worker writes
 * while a test reads.
 */
#include "FakeDialog.h"

#include <utility>

#include "model/ContextMutex.h"

namespace tolvane {

void FakeDialog::Warn(std::string_view text, std::string_view caption) {
  HeadlessDialog::Warn(text, caption);
  std::function<void(const WarningBox&)> hook;
  {
    // The hook is copied and then run with mutex_ free, so it can call this dialog's inspectors
    // without deadlock.
    std::lock_guard hold(mutex_);
    hook = warnHook_;
  }
  if (hook) hook(WarningBox{std::string(text), std::string(caption)});
}

std::vector<std::string> FakeDialog::misuses() const {
  std::lock_guard hold(mutex_);
  return misuses_;
}

void FakeDialog::SetWarnHook(std::function<void(const WarningBox&)> hook) {
  std::lock_guard hold(mutex_);
  warnHook_ = std::move(hook);
}

int FakeDialog::lockViolations() const {
  std::lock_guard hold(mutex_);
  return lockViolations_;
}

void FakeDialog::OnOperation() {
  // Looks at context locks only, so mutex_ itself never counts.
  if (!ContextMutex::AnyHeldByThisThread()) return;
  std::lock_guard hold(mutex_);
  ++lockViolations_;
}

void FakeDialog::OnMisuse(std::string what) {
  std::lock_guard hold(mutex_);
  misuses_.push_back(std::move(what));
}

}  // namespace tolvane
