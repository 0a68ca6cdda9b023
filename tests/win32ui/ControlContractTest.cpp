// The Win32 dialog keeps the control-operations contract: the real dialog under Wine, each
// operation made from this (another) thread through Win32Ops, which has the dialog's UI
// thread carry it out on the controls with ControlOps, as the worker's operations are.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ControlContract.h"
#include "DialogHarness.h"
#include "win32ui/ControlOps.h"
#include "win32ui/Win32Ops.h"

namespace tolvane::win32::test {
namespace {

// The real main dialog; it lists Wine's COM ports but opens none. Warning boxes must not
// appear: an operation is no click.
class Win32Subject : public contract::ContractSubject {
 public:
  Win32Subject()
      : direct_(dialog_.dialog(),
                [this](std::string_view text, std::string_view) {
                  std::lock_guard hold(mutex_);
                  warnings_.emplace_back(text);
                }),
        ops_(dialog_.dialog(), direct_) {
    // The worker asks for a first refresh, which pushes the bound texts; let it pass before
    // the case starts, so that it cannot overwrite what a case sets.
    if (!WaitUntil([this] { return dialog_.refreshesTaken() > 0; })) {
      ADD_FAILURE() << "the dialog's first refresh never came";
    }
  }
  ~Win32Subject() override {
    std::lock_guard hold(mutex_);
    for (const std::string& text : warnings_) ADD_FAILURE() << "warning box: " << text;
  }

  DialogOps& ops() override { return ops_; }
  bool IsEnabled(int id) override { return dialog_.Enabled(id); }
  std::vector<std::string> Items(int id) override { return dialog_.Items(id); }
  void Focus(int id) override {
    HWND control = dialog_.Control(id);
    bool focused = false;
    dialog_.OnUiThread([&] {
      SetFocus(control);
      focused = GetFocus() == control;
    });
    if (!focused) ADD_FAILURE() << "no focus on " << id;
  }
  int FocusedControl() override {
    int id = 0;
    HWND dialog = dialog_.dialog();
    dialog_.OnUiThread([&] {
      HWND focused = GetFocus();
      if (focused != nullptr && focused != dialog && IsWindowEnabled(focused)) {
        id = GetDlgCtrlID(focused);
      }
    });
    return id;
  }

 private:
  DialogHarness dialog_;
  std::mutex mutex_;
  std::vector<std::string> warnings_;
  ControlOps direct_;
  Win32Ops ops_;
};

INSTANTIATE_TEST_SUITE_P(Win32Dialog, ControlContract,
                         ::testing::ValuesIn(contract::ContractParams(
                             [] { return std::make_unique<Win32Subject>(); },
                             contract::KeyboardFocus::Tracked)),
                         contract::ContractParamName);

}  // namespace
}  // namespace tolvane::win32::test
