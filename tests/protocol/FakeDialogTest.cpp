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

TEST(FakeDialog, ListsStartWithTheTemplateItemsAndNoSelection) {
  FakeDialog dialog;
  EXPECT_EQ(dialog.Items(IDC_POWER), (Strings{"Low", "Middle", "High"}));
  EXPECT_EQ(dialog.Items(IDC_UART_BAUD),
            (Strings{"9600", "14400", "19200", "38400", "56000", "57600", "115200", "128000"}));
  EXPECT_EQ(dialog.Items(IDC_PORT_BAUD), dialog.Items(IDC_UART_BAUD));
  EXPECT_EQ(dialog.Items(IDC_BAND), (Strings{"800MHz", "1.4GHz", "2.4GHz"}));
  EXPECT_EQ(dialog.Items(IDC_BANDWIDTH), (Strings{"3M", "5M", "10M", "20M"}));
  EXPECT_EQ(dialog.Items(IDC_MODE), (Strings{"Tx", "Repeater"}));
  EXPECT_TRUE(dialog.Items(IDC_COM_PORT).empty());
  EXPECT_TRUE(dialog.Items(IDC_FIXED_FREQ).empty());
  EXPECT_EQ(dialog.Selection(IDC_BANDWIDTH), -1);
}

// What the operations do to the controls is the control-operations contract
// (FakeDialogContractTest.cpp); here, what only the fake does.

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
