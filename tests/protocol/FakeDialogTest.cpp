// The fake dialog behaves as the engine's tests rely on.
#include <gtest/gtest.h>

#include <mutex>

#include "FakeDialog.h"
#include "model/ControlIds.h"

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

TEST(FakeDialog, CountsOperationsMadeUnderTheWatchedLock) {
  std::mutex lock;
  FakeDialog dialog;
  dialog.WatchLock(lock);
  dialog.EnableWindow(IDC_CODE, false);
  EXPECT_EQ(dialog.lockViolations(), 0);
  {
    std::lock_guard hold(lock);
    dialog.EnableWindow(IDC_CODE, true);
  }
  EXPECT_EQ(dialog.lockViolations(), 1);
}

}  // namespace
}  // namespace tolvane
