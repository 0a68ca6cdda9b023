// Answers to set commands: what is logged, learnt and shown. Every one ends its request.
#include "EngineFixture.h"
#include "WorkModeExpectations.h"
#include "model/ContextLock.h"

namespace tolvane {
namespace {

// A marker put into the fixed-frequency list before the answer arrives. A case that still expects
// it shows that the list was left alone; a rebuilt list holds frequencies instead, and a list
// cleared along with a warning is empty.
const Strings kOldList{"old"};

// The defaults describe an answer that leaves the dialog as it was: marker kept, no warning, box
// checked. The learnt values are different: bandAfter and bandwidthAfter default to 0, not to what
// `before` holds, so a case that starts with a band must repeat it even when nothing changes, as
// BandError does with 1.
struct SetCase {
  const char* name;
  RxState state;
  std::string answer;
  ContextBefore before{};
  // What the request asked for. It becomes the learnt band on OK alone: asking for 2 with 1 learnt
  // ends at 2 after "OK" and stays at 1 after "ERROR".
  int reqBand = 0;
  // An index, not a width in MHz: 1 is learnt as 5, 2 as 10 and 3 as 20. An index outside the
  // list, such as 9, is learnt as 20 too.
  int reqBandwidthIndex = 0;
  std::string log;
  int bandAfter = 0;
  int bandwidthAfter = 0;
  Strings fixedItemsAfter = kOldList;  // IDC_FIXED_FREQ starts with the item "old"
  std::vector<WarningBox> warnings{};
  bool fixedCheckedAfter = true;  // IDC_FIXED starts checked
};

// Success is a capital "OK" anywhere in the text, so "BROKEN" succeeds and "ok" fails. In fixed
// mode a confirmed band or bandwidth also refills the frequency list, which needs both values:
// band 2 with 10 MHz gives 1432 and 1442, band 1 with 20 MHz gives 816 alone. If the other value
// is still 0, the new one is learnt all the same, but the list is emptied, the box unchecked and
// the missing value named in a warning. The number of exclamation marks in that warning depends on
// the band.
const SetCase kSetCases[] = {
    {.name = "PowerOk",
     .state = RX_SET_POWER,
     .answer = "\r\nOK\r\n",
     .log = "\r\nSet Power Done!\r\n"},
    {.name = "PowerOkInsideAWord",
     .state = RX_SET_POWER,
     .answer = "BROKEN",
     .log = "\r\nSet Power Done!\r\n"},
    {.name = "PowerError",
     .state = RX_SET_POWER,
     .answer = "\r\nERROR\r\n",
     .log = "\r\nSet Power Failed!\r\n"},
    {.name = "PowerLowerCaseOk",
     .state = RX_SET_POWER,
     .answer = "ok",
     .log = "\r\nSet Power Failed!\r\n"},
    {.name = "UartBaudOk",
     .state = RX_SET_UART_BAUD,
     .answer = "OK",
     .log = "\r\nSet Baudrate Done!\r\n"},
    {.name = "UartBaudError",
     .state = RX_SET_UART_BAUD,
     .answer = "ERROR",
     .log = "\r\nSet Baudrate Failed!\r\n"},
    {.name = "KeyOk", .state = RX_SET_KEY, .answer = "OK", .log = "\r\nSet Encryption Done!\r\n"},
    {.name = "KeyError",
     .state = RX_SET_KEY,
     .answer = "ERROR",
     .log = "\r\nSet Encryption Failed!\r\n"},
    {.name = "HoppingOk",
     .state = RX_SET_HOPPING,
     .answer = "OK",
     .log = "\r\nSetting Fixed-Frequency Done\r\n"},
    {.name = "HoppingError",
     .state = RX_SET_HOPPING,
     .answer = "ERROR",
     .log = "\r\nSetting Fixed-Frequency Failed\r\n"},
    {.name = "BandOkLearnsTheBand",
     .state = RX_SET_BAND,
     .answer = "OK",
     .before = {.band = 1, .bandwidthMHz = 10},
     .reqBand = 2,
     .log = "\r\nSet Frequency Done!\r\n",
     .bandAfter = 2,
     .bandwidthAfter = 10},
    {.name = "BandOkInFixedModeRebuildsTheList",
     .state = RX_SET_BAND,
     .answer = "OK",
     .before = {.band = 1, .bandwidthMHz = 10, .fixedMode = true},
     .reqBand = 2,
     .log = "\r\nSet Frequency Done!\r\n",
     .bandAfter = 2,
     .bandwidthAfter = 10,
     .fixedItemsAfter = {"1432", "1442"}},
    {.name = "BandOkInFixedModeWithoutBandwidthWarns",
     .state = RX_SET_BAND,
     .answer = "OK",
     .before = {.band = 1, .fixedMode = true},
     .reqBand = 2,
     .log = "\r\nSet Frequency Done!\r\n",
     .bandAfter = 2,
     .fixedItemsAfter = {},
     .warnings = {{"Please get bandwidth first!!!", "Setting Fixed Frequency"}},
     .fixedCheckedAfter = false},
    {.name = "BandOkToBand3WithoutBandwidthWarnsWithOneMark",
     .state = RX_SET_BAND,
     .answer = "OK",
     .before = {.band = 1, .fixedMode = true},
     .reqBand = 3,
     .log = "\r\nSet Frequency Done!\r\n",
     .bandAfter = 3,
     .fixedItemsAfter = {},
     .warnings = {{"Please get bandwidth first!", "Setting Fixed Frequency"}},
     .fixedCheckedAfter = false},
    {.name = "BandError",
     .state = RX_SET_BAND,
     .answer = "ERROR",
     .before = {.band = 1, .fixedMode = true},
     .reqBand = 2,
     .log = "\r\nSet Frequency Failed!\r\n",
     .bandAfter = 1},
    {.name = "BandwidthOkLearnsTheBandwidth",
     .state = RX_SET_BANDWIDTH,
     .answer = "OK",
     .before = {.band = 1, .bandwidthMHz = 3},
     .reqBandwidthIndex = 2,
     .log = "\r\nSet Bandwidth Done\r\n",
     .bandAfter = 1,
     .bandwidthAfter = 10},
    {.name = "BandwidthOkOtherIndexIs20M",
     .state = RX_SET_BANDWIDTH,
     .answer = "OK",
     .before = {.band = 1, .bandwidthMHz = 3},
     .reqBandwidthIndex = 9,
     .log = "\r\nSet Bandwidth Done\r\n",
     .bandAfter = 1,
     .bandwidthAfter = 20},
    {.name = "BandwidthOkInFixedModeRebuildsTheList",
     .state = RX_SET_BANDWIDTH,
     .answer = "OK",
     .before = {.band = 1, .bandwidthMHz = 3, .fixedMode = true},
     .reqBandwidthIndex = 3,
     .log = "\r\nSet Bandwidth Done\r\n",
     .bandAfter = 1,
     .bandwidthAfter = 20,
     .fixedItemsAfter = {"816"}},
    {.name = "BandwidthOkInFixedModeWithoutBandWarns",
     .state = RX_SET_BANDWIDTH,
     .answer = "OK",
     .before = {.fixedMode = true},
     .reqBandwidthIndex = 1,
     .log = "\r\nSet Bandwidth Done\r\n",
     .bandwidthAfter = 5,
     .fixedItemsAfter = {},
     .warnings = {{"Please get frequency first!", "Setting Fixed Frequency"}},
     .fixedCheckedAfter = false},
    {.name = "BandwidthError",
     .state = RX_SET_BANDWIDTH,
     .answer = "ERROR",
     .before = {.band = 1, .bandwidthMHz = 3},
     .reqBandwidthIndex = 2,
     .log = "\r\nSet Bandwidth Failed!\r\n",
     .bandAfter = 1,
     .bandwidthAfter = 3},
};

class SetAnswer : public EngineTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetAnswer, IsLoggedLearntAndEndsTheRequest) {
  const SetCase& c = GetParam();
  Arrange(c.before);
  {
    // The requested values are context state, so they are written under its lock; the block ends
    // before Answer so that the poll runs without this test holding it.
    ContextLock hold(ctx_.mutex);
    ctx_.reqBand = c.reqBand;
    ctx_.reqBandwidthIndex = c.reqBandwidthIndex;
  }
  dialog_.InsertString(IDC_FIXED_FREQ, 0, "old");
  // The box is checked in all cases, also where the context is not in fixed mode.
  // BandOkLearnsTheBand keeps its marker despite the checked box, which shows that the context's
  // mode, not the box, decides whether the list is rebuilt.
  dialog_.SetCheck(IDC_FIXED, true);

  Answer(c.state, c.answer);

  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_EQ(Pending(), OP_NONE);
  // A set request is over with its answer: no further command follows it, unlike a step of a read
  // chain.
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(ctx_.LearntSettings().band, c.bandAfter);
  EXPECT_EQ(ctx_.LearntSettings().bandwidthMHz, c.bandwidthAfter);
  EXPECT_EQ(dialog_.Items(IDC_FIXED_FREQ), c.fixedItemsAfter);
  // Refilling the list must not pick a frequency for the user, so nothing is selected whether the
  // list was rebuilt, emptied or left alone.
  EXPECT_EQ(dialog_.Selection(IDC_FIXED_FREQ), -1);
  EXPECT_EQ(dialog_.warnings(), c.warnings);
  EXPECT_EQ(dialog_.Checked(IDC_FIXED), c.fixedCheckedAfter);
  // The warning cases uncheck the box in the dialog but leave the context's fixed mode on, so the
  // two can differ after an answer.
  EXPECT_EQ(ctx_.IsFixedMode(), c.before.fixedMode);
  EXPECT_EQ(ReadAll(), c.before.readAll);
}

INSTANTIATE_TEST_SUITE_P(SetAnswers, SetAnswer, ::testing::ValuesIn(kSetCases), CaseName());

// The working-mode controls as a unit with working modes leaves them.
void ShowRepeaterMode(FakeDialog& dialog) {
  // Both values differ from the locked-out state, which has the box unchecked and the selection at
  // -1. Without this start a lockout that cleared nothing could pass.
  dialog.SetCheck(IDC_REPEATER, true);
  dialog.SetCurSel(IDC_MODE, 1);
}

struct SetWorkModeCase {
  const char* name;
  std::string answer;
  std::string log;
  // True where the answer tells that the unit has no working modes. A plain "ERROR" is a failed
  // attempt on a unit that may have them, so its controls stay usable.
  bool locksOut;
};

// The order of the engine's checks matters here: "KTZ\r\nOK" contains "OK" as well, yet it has to
// be logged as the ground unit's error and lock the controls.
const SetWorkModeCase kSetWorkModeCases[] = {
    {.name = "GroundUnit",
     .answer = "\r\nKTZ\r\n",
     .log = "\r\nSet Working Mode ERROR: Only For Air Unit!\r\n",
     .locksOut = true},
    {.name = "GroundUnitWithOkIsAnError",
     .answer = "KTZ\r\nOK",
     .log = "\r\nSet Working Mode ERROR: Only For Air Unit!\r\n",
     .locksOut = true},
    {.name = "OlderUnit",
     .answer = "\r\nUNSUPPORT\r\n",
     .log = "\r\nSet Working Mode ERROR: Only For Tolvane Air Unit!\r\n",
     .locksOut = true},
    {.name = "Ok",
     .answer = "\r\nOK\r\n",
     .log = "\r\nSetting Working Mode Done\r\n",
     .locksOut = false},
    {.name = "Error",
     .answer = "\r\nERROR\r\n",
     .log = "\r\nSetting Working Mode Failed\r\n",
     .locksOut = false},
};

class SetWorkModeAnswer : public EngineTest,
                          public ::testing::WithParamInterface<SetWorkModeCase> {};

TEST_P(SetWorkModeAnswer, ErrorsLockOutTheWorkingModeControls) {
  const SetWorkModeCase& c = GetParam();
  ShowRepeaterMode(dialog_);
  Answer(RX_SET_WORK_MODE, c.answer);
  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_EQ(Pending(), OP_NONE);
  if (c.locksOut) {
    ExpectWorkModeLockedOut(dialog_);
  } else {
    EXPECT_TRUE(dialog_.Checked(IDC_REPEATER));
    EXPECT_EQ(dialog_.Selection(IDC_MODE), 1);
    // The test itself never enables this button, so the check also relies on the dialog starting
    // with it enabled.
    EXPECT_TRUE(dialog_.Enabled(IDC_SET_MODE));
  }
}

INSTANTIATE_TEST_SUITE_P(SetAnswers, SetWorkModeAnswer, ::testing::ValuesIn(kSetWorkModeCases),
                         CaseName());

}  // namespace
}  // namespace tolvane
