// The request handlers on the real Win32 dialog against module simulators on Wine COM ports:
// every Set reaches the module, and every refused choice warns and starts no request.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DialogFlowFixture.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"

namespace tolvane::win32::test {
namespace {

using ::testing::ElementsAre;

constexpr int kNewUartBaud = 38400;

struct SetRow {
  const char* name;
  std::function<void(DialogHarness&)> choose;  // then the button is clicked
  int button;
  const char* done;
};

// In order on one module: the band and bandwidth set first are the ones the fixed list is
// built for, and the new UART rate comes last, as the module switches to it.
std::vector<SetRow> SetRows() {
  return {
      {"power", [](DialogHarness& d) { d.Select(IDC_POWER, 0); }, IDC_SET_POWER,
       "\r\nSet Power Done!\r\n"},
      {"band", [](DialogHarness& d) { d.Select(IDC_BAND, 1); }, IDC_SET_BAND,
       "\r\nSet Frequency Done!\r\n"},
      {"bandwidth", [](DialogHarness& d) { d.Select(IDC_BANDWIDTH, 2); }, IDC_SET_BANDWIDTH,
       "\r\nSet Bandwidth Done\r\n"},
      {"encryption code",
       [](DialogHarness& d) {
         d.Click(IDC_ENC_ENABLE);
         d.Type(IDC_CODE, "135792");
       },
       IDC_SET_CODE, "\r\nSet Encryption Done!\r\n"},
      {"fixed channel",
       [](DialogHarness& d) {
         d.Click(IDC_FIXED);
         d.Select(IDC_FIXED_FREQ, 1);  // "1442"
       },
       IDC_SET_HOPPING, "\r\nSetting Fixed-Frequency Done\r\n"},
      {"repeater sub-mode",
       [](DialogHarness& d) {
         d.Click(IDC_REPEATER);
         d.Select(IDC_MODE, 0);  // "Tx"
       },
       IDC_SET_MODE, "\r\nSetting Working Mode Done\r\n"},
      {"UART baud rate", [](DialogHarness& d) { d.Select(IDC_UART_BAUD, BaudIndex(kNewUartBaud)); },
       IDC_SET_UART_BAUD, "\r\nSet Baudrate Done!\r\n"},
  };
}

class Win32DialogRequests : public Win32DialogFlow {
 protected:
  bool Idle() {
    return WaitUntil([&] { return dialog_.context().RequestProgress().rxState == RX_IDLE; });
  }

  std::uint64_t RequestsStarted() {
    ContextLock hold(dialog_.context().mutex);
    return dialog_.context().requestSerial;
  }
};

// Each Set is answered as done, and a Read on a fresh open of the port (at the module's new
// rate) shows every changed setting: the module has them.
TEST_F(Win32DialogRequests, EachSetReachesTheModule) {
  ASSERT_TRUE(OpenPort(links_.settableCom));
  dialog_.Click(IDC_READ);
  ASSERT_TRUE(ReadFinishes()) << dialog_.Text(IDC_LOG);
  ASSERT_EQ(dialog_.Selection(IDC_POWER), 1);  // the module's own settings differ
  ASSERT_TRUE(dialog_.Checked(IDC_HOPPING));

  for (const SetRow& row : SetRows()) {
    SCOPED_TRACE(row.name);
    row.choose(dialog_);
    dialog_.Click(row.button);
    ASSERT_TRUE(LogShows(row.done)) << dialog_.Text(IDC_LOG);
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(dialog_.BoxShowing());
  }

  dialog_.Click(IDC_CLOSE);
  ASSERT_TRUE(WaitUntil([&] { return dialog_.Enabled(IDC_OPEN); }));
  dialog_.Click(IDC_CLEAR);
  ASSERT_TRUE(OpenPort(links_.settableCom, kNewUartBaud));
  dialog_.Click(IDC_READ);
  ASSERT_TRUE(ReadFinishes()) << dialog_.Text(IDC_LOG);
  EXPECT_EQ(dialog_.Selection(IDC_POWER), 0);
  EXPECT_EQ(dialog_.Selection(IDC_BAND), 1);
  EXPECT_EQ(dialog_.Selection(IDC_BANDWIDTH), 2);
  EXPECT_EQ(dialog_.Selection(IDC_UART_BAUD), BaudIndex(kNewUartBaud));
  EXPECT_TRUE(dialog_.Checked(IDC_ENC_ENABLE));
  EXPECT_TRUE(WaitUntil([&] { return dialog_.Text(IDC_CODE) == "135792"; }))
      << dialog_.Text(IDC_CODE);
  EXPECT_TRUE(dialog_.Checked(IDC_FIXED));
  EXPECT_THAT(dialog_.Items(IDC_FIXED_FREQ), ElementsAre("1432", "1442"));
  EXPECT_EQ(dialog_.Selection(IDC_FIXED_FREQ), 1);
  EXPECT_TRUE(dialog_.Checked(IDC_REPEATER));
  EXPECT_EQ(dialog_.Selection(IDC_MODE), 0);
}

struct RefusalRow {
  const char* name;
  std::function<void(DialogHarness&)> choose;  // then the button is clicked
  int button;
  const char* text;
  const char* caption;
};

constexpr const char* kCodeWarning = "Invalid encryption code (100000 ~ 999999)!";

std::vector<RefusalRow> RefusalRows() {
  const auto nothing = [](DialogHarness&) {};
  const auto code = [](const char* typed) {
    return [typed](DialogHarness& d) {
      d.Click(IDC_ENC_ENABLE);
      d.Type(IDC_CODE, typed);
    };
  };
  return {
      {"no power level", nothing, IDC_SET_POWER, "Invalid power level!", "Power Level Config"},
      {"no band", nothing, IDC_SET_BAND, "Invalid frequency!", "Frequency Config"},
      {"no UART rate", nothing, IDC_SET_UART_BAUD, "Invalid baudrate!", "Baudrate Config"},
      {"no bandwidth", nothing, IDC_SET_BANDWIDTH, "Invalid bandwidth!!!", "Channel Config"},
      {"code of five digits", code("13579"), IDC_SET_CODE, kCodeWarning, "Set Encryption Code"},
      {"code of seven digits", code("1357913"), IDC_SET_CODE, kCodeWarning,
       "Set Encryption Code"},
      {"code starting with 0", code("013579"), IDC_SET_CODE, kCodeWarning,
       "Set Encryption Code"},
      {"code with a letter", code("1357a9"), IDC_SET_CODE, kCodeWarning, "Set Encryption Code"},
      {"no hopping mode", nothing, IDC_SET_HOPPING, "Please setting hopping mode first!",
       "Setting Fixed Frequency"},
      {"fixed with no band learnt", nothing, IDC_FIXED, "Please get frequency first!",
       "Setting Fixed Frequency"},
      {"no working mode", nothing, IDC_SET_MODE, "Please setting working mode first!",
       "Set Working Mode"},
      {"repeater with no sub-mode", [](DialogHarness& d) { d.Click(IDC_REPEATER); },
       IDC_SET_MODE, "Please setting working mode first!", "Set Working Mode"},
  };
}

// With the port open and nothing read or chosen yet, every refused choice shows its box,
// answered here, and no request starts.
TEST_F(Win32DialogRequests, RefusedChoicesWarnAndSendNothing) {
  ASSERT_TRUE(OpenPort(links_.simCom));
  const std::uint64_t started = RequestsStarted();

  // Set code with no encryption option chosen is refused in the log instead.
  dialog_.Click(IDC_SET_CODE);
  EXPECT_TRUE(LogShows("\r\nPlease setting encryption mode first!!!\r\n"));

  for (const RefusalRow& row : RefusalRows()) {
    SCOPED_TRACE(row.name);
    row.choose(dialog_);
    dialog_.ClickRaisingBox(row.button);
    const SeenBox box = dialog_.AnswerWarning();
    EXPECT_EQ(box.text, row.text);
    EXPECT_EQ(box.caption, row.caption);
    EXPECT_FALSE(dialog_.BoxShowing());
  }
  EXPECT_FALSE(dialog_.Checked(IDC_FIXED));  // the refused Fixed takes its check back
  EXPECT_EQ(dialog_.Items(IDC_FIXED_FREQ).size(), 0u);
  EXPECT_EQ(RequestsStarted(), started);
  EXPECT_EQ(dialog_.Text(IDC_LOG), "\r\nPlease setting encryption mode first!!!\r\n");
}

}  // namespace
}  // namespace tolvane::win32::test
