// Answers to set commands: what is logged, learnt and shown. Every one ends its request.
#include "EngineFixture.h"
#include "WorkModeExpectations.h"
#include "model/ContextLock.h"

namespace tolvane {
namespace {

struct SetCase {
  const char* name;
  RxState state;
  std::string answer;
  ContextBefore before;
  int reqBand = 0;
  int reqBandwidthIndex = 0;
  std::string log;
  int bandAfter = 0;
  int bandwidthAfter = 0;
  Strings fixedItemsAfter;  // IDC_FIXED_FREQ starts with the item "old"
  std::vector<Warning> warnings{};
  bool fixedCheckedAfter = true;  // IDC_FIXED starts checked
};
void PrintTo(const SetCase& c, std::ostream* os) {
  *os << c.name;
}

const Strings kOldList{"old"};

const SetCase kSetCases[] = {
    {"PowerOk", RX_SET_POWER, "\r\nOK\r\n", {}, 0, 0, "\r\nSet Power Done!\r\n", 0, 0, kOldList},
    {"PowerOkInsideAWord",
     RX_SET_POWER,
     "BROKEN",
     {},
     0,
     0,
     "\r\nSet Power Done!\r\n",
     0,
     0,
     kOldList},
    {"PowerError",
     RX_SET_POWER,
     "\r\nERROR\r\n",
     {},
     0,
     0,
     "\r\nSet Power Failed!\r\n",
     0,
     0,
     kOldList},
    {"PowerLowerCaseOk", RX_SET_POWER, "ok", {}, 0, 0, "\r\nSet Power Failed!\r\n", 0, 0, kOldList},
    {"UartBaudOk", RX_SET_UART_BAUD, "OK", {}, 0, 0, "\r\nSet Baudrate Done!\r\n", 0, 0, kOldList},
    {"UartBaudError",
     RX_SET_UART_BAUD,
     "ERROR",
     {},
     0,
     0,
     "\r\nSet Baudrate Failed!\r\n",
     0,
     0,
     kOldList},
    {"KeyOk", RX_SET_KEY, "OK", {}, 0, 0, "\r\nSet Encryption Done!\r\n", 0, 0, kOldList},
    {"KeyError", RX_SET_KEY, "ERROR", {}, 0, 0, "\r\nSet Encryption Failed!\r\n", 0, 0, kOldList},
    {"HoppingOk",
     RX_SET_HOPPING,
     "OK",
     {},
     0,
     0,
     "\r\nSetting Fixed-Frequency Done\r\n",
     0,
     0,
     kOldList},
    {"HoppingError",
     RX_SET_HOPPING,
     "ERROR",
     {},
     0,
     0,
     "\r\nSetting Fixed-Frequency Failed\r\n",
     0,
     0,
     kOldList},
    {"BandOkLearnsTheBand",
     RX_SET_BAND,
     "OK",
     {.band = 1, .bandwidthMHz = 10},
     2,
     0,
     "\r\nSet Frequency Done!\r\n",
     2,
     10,
     kOldList},
    {"BandOkInFixedModeRebuildsTheList",
     RX_SET_BAND,
     "OK",
     {.band = 1, .bandwidthMHz = 10, .fixedMode = true},
     2,
     0,
     "\r\nSet Frequency Done!\r\n",
     2,
     10,
     {"1432", "1442"}},
    {"BandOkInFixedModeWithoutBandwidthWarns",
     RX_SET_BAND,
     "OK",
     {.band = 1, .fixedMode = true},
     2,
     0,
     "\r\nSet Frequency Done!\r\n",
     2,
     0,
     {},
     {{"Please get bandwidth first!!!", "Setting Fixed Frequency"}},
     false},
    {"BandOkToBand3WithoutBandwidthWarnsWithOneMark",
     RX_SET_BAND,
     "OK",
     {.band = 1, .fixedMode = true},
     3,
     0,
     "\r\nSet Frequency Done!\r\n",
     3,
     0,
     {},
     {{"Please get bandwidth first!", "Setting Fixed Frequency"}},
     false},
    {"BandError",
     RX_SET_BAND,
     "ERROR",
     {.band = 1, .fixedMode = true},
     2,
     0,
     "\r\nSet Frequency Failed!\r\n",
     1,
     0,
     kOldList},
    {"BandwidthOkLearnsTheBandwidth",
     RX_SET_BANDWIDTH,
     "OK",
     {.band = 1, .bandwidthMHz = 3},
     0,
     2,
     "\r\nSet Bandwidth Done\r\n",
     1,
     10,
     kOldList},
    {"BandwidthOkOtherIndexIs20M",
     RX_SET_BANDWIDTH,
     "OK",
     {.band = 1, .bandwidthMHz = 3},
     0,
     9,
     "\r\nSet Bandwidth Done\r\n",
     1,
     20,
     kOldList},
    {"BandwidthOkInFixedModeRebuildsTheList",
     RX_SET_BANDWIDTH,
     "OK",
     {.band = 1, .bandwidthMHz = 3, .fixedMode = true},
     0,
     3,
     "\r\nSet Bandwidth Done\r\n",
     1,
     20,
     {"816"}},
    {"BandwidthOkInFixedModeWithoutBandWarns",
     RX_SET_BANDWIDTH,
     "OK",
     {.fixedMode = true},
     0,
     1,
     "\r\nSet Bandwidth Done\r\n",
     0,
     5,
     {},
     {{"Please get frequency first!", "Setting Fixed Frequency"}},
     false},
    {"BandwidthError",
     RX_SET_BANDWIDTH,
     "ERROR",
     {.band = 1, .bandwidthMHz = 3},
     0,
     2,
     "\r\nSet Bandwidth Failed!\r\n",
     1,
     3,
     kOldList},
};

class SetAnswer : public EngineTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetAnswer, IsLoggedLearntAndEndsTheRequest) {
  const SetCase& c = GetParam();
  Arrange(c.before);
  {
    ContextLock hold(ctx_.mutex);
    ctx_.reqBand = c.reqBand;
    ctx_.reqBandwidthIndex = c.reqBandwidthIndex;
  }
  dialog_.InsertString(IDC_FIXED_FREQ, 0, "old");
  dialog_.SetCheck(IDC_FIXED, true);

  Answer(c.state, c.answer);

  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_EQ(Pending(), OP_NONE);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(ctx_.LearntSettings().band, c.bandAfter);
  EXPECT_EQ(ctx_.LearntSettings().bandwidthMHz, c.bandwidthAfter);
  EXPECT_EQ(dialog_.Items(IDC_FIXED_FREQ), c.fixedItemsAfter);
  EXPECT_EQ(dialog_.Selection(IDC_FIXED_FREQ), -1);
  EXPECT_EQ(dialog_.warnings(), c.warnings);
  EXPECT_EQ(dialog_.Checked(IDC_FIXED), c.fixedCheckedAfter);
  EXPECT_EQ(ctx_.IsFixedMode(), c.before.fixedMode);
  EXPECT_EQ(ReadAll(), c.before.readAll);
}

INSTANTIATE_TEST_SUITE_P(SetAnswers, SetAnswer, ::testing::ValuesIn(kSetCases), CaseName());

// The working-mode controls as a unit with working modes leaves them.
void ShowRepeaterMode(FakeDialog& dialog) {
  dialog.SetCheck(IDC_REPEATER, true);
  dialog.SetCurSel(IDC_MODE, 1);
}

struct SetWorkModeCase {
  const char* name;
  std::string answer;
  std::string log;
  bool locksOut;
};
void PrintTo(const SetWorkModeCase& c, std::ostream* os) {
  *os << c.name;
}

const SetWorkModeCase kSetWorkModeCases[] = {
    {"GroundUnit", "\r\nKTZ\r\n", "\r\nSet Working Mode ERROR: Only For Air Unit!\r\n", true},
    {"GroundUnitWithOkIsAnError", "KTZ\r\nOK", "\r\nSet Working Mode ERROR: Only For Air Unit!\r\n",
     true},
    {"OlderUnit", "\r\nUNSUPPORT\r\n", "\r\nSet Working Mode ERROR: Only For Tolvane Air Unit!\r\n",
     true},
    {"Ok", "\r\nOK\r\n", "\r\nSetting Working Mode Done\r\n", false},
    {"Error", "\r\nERROR\r\n", "\r\nSetting Working Mode Failed\r\n", false},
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
    EXPECT_TRUE(dialog_.Enabled(IDC_SET_MODE));
  }
}

INSTANTIATE_TEST_SUITE_P(SetAnswers, SetWorkModeAnswer, ::testing::ValuesIn(kSetWorkModeCases),
                         CaseName());

}  // namespace
}  // namespace tolvane
