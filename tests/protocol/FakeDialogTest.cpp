// The fake dialog behaves as the engine's tests rely on.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "FakeDialog.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"

namespace tolvane {
namespace {

using Strings = std::vector<std::string>;

// What the operations do to the controls, and what the lists start with, is the
// control-operations contract (FakeDialogContractTest.cpp); here, what only the fake does: a
// dialog without ports lists none.
TEST(FakeDialog, ListsNoPortsOfItsOwn) {
  FakeDialog dialog;
  EXPECT_TRUE(dialog.Items(IDC_COM_PORT).empty());
}

TEST(FakeDialog, RecordsMisuse) {
  FakeDialog dialog;
  dialog.EnableWindow(4242, true);
  dialog.SetCurSel(IDC_CODE, 0);
  dialog.InsertString(IDC_FIXED_FREQ, 3, "x");
  dialog.SelectString(IDC_LOG, "x");
  EXPECT_EQ(dialog.misuses().size(), 4u);
}

TEST(FakeDialog, CountsOperationsCalledWhileTheCallerHoldsAContextLock) {
  LinkContext ctx;
  FakeDialog dialog;
  dialog.EnableWindow(IDC_CODE, false);
  EXPECT_EQ(dialog.lockViolations(), 0);
  {
    ContextLock hold(ctx.mutex);
    dialog.EnableWindow(IDC_CODE, true);
    dialog.GetWindowText(IDC_CODE);
  }
  EXPECT_EQ(dialog.lockViolations(), 2);
  dialog.Warn("text", "caption");
  EXPECT_EQ(dialog.lockViolations(), 2);
}

// The check is the calling thread's own: another thread holding the lock meanwhile (as the UI
// thread does between control operations) is no violation.
TEST(FakeDialog, AnotherThreadsHoldIsNoViolation) {
  LinkContext ctx;
  FakeDialog dialog;
  std::promise<void> held;
  std::promise<void> release;
  std::thread holder([&] {
    ContextLock hold(ctx.mutex);
    held.set_value();
    release.get_future().wait();
  });
  held.get_future().wait();
  dialog.SetCheck(IDC_FIXED, true);
  release.set_value();
  holder.join();
  EXPECT_EQ(dialog.lockViolations(), 0);
  EXPECT_TRUE(dialog.Checked(IDC_FIXED));
}

}  // namespace
}  // namespace tolvane
