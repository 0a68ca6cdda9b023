// Answers to get commands, family by family: the log line, where the state goes, what is
// learnt and what the dialog shows. The read-all chain has its own tests.
#include <climits>

#include "EngineFixture.h"
#include "WorkModeExpectations.h"

namespace tolvane {
namespace {

// Version ------------------------------------------------------------------------------------

struct VersionCase {
  const char* name;
  std::string answer;
  bool compactBefore;
  bool compactAfter;
};
void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << c.name;
}

const VersionCase kVersionCases[] = {
    {"Standard", "\r\n^GVER:TLV-A200 V2.3.7\r\nOK\r\n", false, false},
    {"CompactTag", "\r\n^GVER:TLV-Q386 V1.0.4\r\nOK\r\n", false, true},
    {"StandardAfterCompact", "\r\n^GVER:TLV-A200 V2.3.7\r\nOK\r\n", true, false},
    {"AnyTextIsAVersion", "junk", true, false},
};

class VersionAnswer : public EngineTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionAnswer, NamesTheModelAndLocksTheBandOnTheCompactOne) {
  const VersionCase& c = GetParam();
  Arrange({.compactModel = c.compactBefore});
  dialog_.EnableWindow(IDC_BAND, !c.compactBefore);
  dialog_.EnableWindow(IDC_SET_BAND, !c.compactBefore);

  Answer(RX_GET_VERSION, c.answer);

  EXPECT_EQ(Log(), "\r\nGet Version Done!\r\n\r\n");
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_EQ(Pending(), OP_NONE);
  EXPECT_EQ(ctx_.IsCompactModel(), c.compactAfter);
  EXPECT_EQ(dialog_.Enabled(IDC_BAND), !c.compactAfter);
  EXPECT_EQ(dialog_.Enabled(IDC_SET_BAND), !c.compactAfter);
  EXPECT_FALSE(engine_.chainOk());
}

INSTANTIATE_TEST_SUITE_P(GetAnswers, VersionAnswer, ::testing::ValuesIn(kVersionCases), CaseName());

// Power, band and UART baud: a token selects a list item -------------------------------------

struct SelectCase {
  const char* name;
  RxState state;
  std::string answer;
  bool compactModel;
  std::string log;
  int selection;  // -1: the list keeps its earlier selection (item 2)
  RxState after;  // without a chain
  int bandAfter;  // band before is 2
};
void PrintTo(const SelectCase& c, std::ostream* os) {
  *os << c.name;
}

const SelectCase kSelectCases[] = {
    {"PowerLow", RX_GET_POWER, "\r\n^GPWR:1\r\nOK\r\n", false, "\r\nGet Power Done!\r\n", 0,
     RX_IDLE, 2},
    {"PowerMiddle", RX_GET_POWER, "^GPWR:2", false, "\r\nGet Power Done!\r\n", 1, RX_IDLE, 2},
    {"PowerHigh", RX_GET_POWER, "^GPWR:3", false, "\r\nGet Power Done!\r\n", 2, RX_IDLE, 2},
    {"PowerOneIsTestedFirst", RX_GET_POWER, "3 and 1", false, "\r\nGet Power Done!\r\n", 0, RX_IDLE,
     2},
    {"PowerUnreadable", RX_GET_POWER, "^GPWR:x", false, "\r\nGet Power Failed\r\n", -1, RX_IDLE, 2},
    {"Band800", RX_GET_BAND, "\r\n^GCHN:800MHz\r\nOK\r\n", false, "\r\nGet Frequency Done!\r\n", 0,
     RX_IDLE, 1},
    {"Band1400", RX_GET_BAND, "^GCHN:1.4GHz", false, "\r\nGet Frequency Done!\r\n", 1, RX_IDLE, 2},
    {"Band2400", RX_GET_BAND, "^GCHN:2.4GHz", false, "\r\nGet Frequency Done!\r\n", 2, RX_IDLE, 3},
    {"BandUnreadableForgetsTheBandAndWaits", RX_GET_BAND, "^GCHN:900MHz", false,
     "\r\nGet Frequency Failed!\r\n", -1, RX_GET_BAND, 0},
    {"Baud9600", RX_GET_UART_BAUD, "\r\n^GBR:9600\r\nOK\r\n", false, "\r\nGet Baudrate Done!\r\n",
     0, RX_IDLE, 2},
    {"Baud115200", RX_GET_UART_BAUD, "^GBR:115200", false, "\r\nGet Baudrate Done!\r\n", 6, RX_IDLE,
     2},
    {"Baud128000", RX_GET_UART_BAUD, "^GBR:128000", false, "\r\nGet Baudrate Done!\r\n", 7, RX_IDLE,
     2},
    {"BaudUnknownRateWaits", RX_GET_UART_BAUD, "^GBR:4800", false, "\r\nGet Baudrate Failed!\r\n",
     -1, RX_GET_UART_BAUD, 2},
    {"CompactBaud", RX_GET_UART_BAUD, "\r\n^GBR:UART1: 57600\r\nOK\r\n", true,
     "\r\nGet Baudrate Done!\r\n", 5, RX_IDLE, 2},
    {"CompactBaudRightAtTheEnd", RX_GET_UART_BAUD, "UART1: 9600", true,
     "\r\nGet Baudrate Done!\r\n", 0, RX_IDLE, 2},
    {"CompactBaudIgnoresTheStandardForm", RX_GET_UART_BAUD, "^GBR:57600", true,
     "\r\nGet Baudrate Failed!\r\n", -1, RX_GET_UART_BAUD, 2},
    {"CompactBaudNotARate", RX_GET_UART_BAUD, "UART1: 12345", true, "\r\nGet Baudrate Failed!\r\n",
     -1, RX_GET_UART_BAUD, 2},
    {"CompactBaudEndsSixAfterTheToken", RX_GET_UART_BAUD, "^GBR:UART1:", true,
     "\r\nGet Baudrate Failed!\r\n", -1, RX_GET_UART_BAUD, 2},
    {"CompactBaudEndsSevenAfterTheToken", RX_GET_UART_BAUD, "^GBR:UART1: ", true,
     "\r\nGet Baudrate Failed!\r\n", -1, RX_GET_UART_BAUD, 2},
    {"CompactBaudEndsAtTheToken", RX_GET_UART_BAUD, "UART1", true, "\r\nGet Baudrate Failed!\r\n",
     -1, RX_GET_UART_BAUD, 2},
    {"CompactBaudValueTooLargeForAnInt", RX_GET_UART_BAUD, "UART1: 99999999999999999999", true,
     "\r\nGet Baudrate Failed!\r\n", -1, RX_GET_UART_BAUD, 2},
};

int ListOf(RxState state) {
  if (state == RX_GET_POWER) return IDC_POWER;
  if (state == RX_GET_BAND) return IDC_BAND;
  return IDC_UART_BAUD;
}

class SelectAnswer : public EngineTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectAnswer, SelectsTheNamedItem) {
  const SelectCase& c = GetParam();
  Arrange({.band = 2, .compactModel = c.compactModel});
  dialog_.SetCurSel(ListOf(c.state), 2);

  Answer(c.state, c.answer);

  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), c.after);
  EXPECT_EQ(dialog_.Selection(ListOf(c.state)), c.selection >= 0 ? c.selection : 2);
  EXPECT_EQ(engine_.chainOk(), c.selection >= 0);
  EXPECT_EQ(ctx_.LearntSettings().band, c.bandAfter);
  EXPECT_TRUE(Sent().empty());
}

INSTANTIATE_TEST_SUITE_P(GetAnswers, SelectAnswer, ::testing::ValuesIn(kSelectCases), CaseName());

// Key -----------------------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  std::string answer;
  bool compactModel;
  std::string log;
  bool disabled;  // encryption off shown
  std::string codeText;
  RxState after;
  bool chainOk;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kLongCode(200, '7');

const KeyCase kKeyCases[] = {
    {"StandardOff", "\r\n^GKEY:\"9174\"\r\nOK\r\n", false, "\r\nGet Encryption State Done!\r\n",
     true, "before", RX_IDLE, true},
    {"CompactOff", "^GKEY:\"7958\"", true, "\r\nGet Encryption State Done!\r\n", true, "before",
     RX_IDLE, true},
    {"CompactReadsTheStandardOffCodeAsACode", "^GKEY:\"9174\"", true,
     "\r\nGet Encryption Code Done!\r\n", false, "9174", RX_IDLE, true},
    {"Code", "\r\n^GKEY:\"123456\"\r\nOK\r\n", false, "\r\nGet Encryption Code Done!\r\n", false,
     "123456", RX_IDLE, true},
    {"EmptyQuotes", "^GKEY:\"\"", false, "\r\nGet Encryption Code Done!\r\n", false, "", RX_IDLE,
     true},
    {"CodeIsCutTo128", "\"" + kLongCode + "\"", false, "\r\nGet Encryption Code Done!\r\n", false,
     kLongCode.substr(0, 128), RX_IDLE, true},
    {"OneQuoteIsInvalidAndWaits", "^GKEY:\"1234", false, "\r\nGet Encryption Code Done!\r\n", false,
     "Invalid", RX_GET_KEY, false},
    {"NoQuoteFailsAndWaits", "^GKEY:123456", false, "\r\nGet Encryption Code Failed!\r\n", false,
     "before", RX_GET_KEY, false},
    {"SecondQuoteAfterANulIsNotRead", std::string("\"12\0\"", 5), false,
     "\r\nGet Encryption Code Done!\r\n", false, "Invalid", RX_GET_KEY, false},
};

class KeyAnswer : public EngineTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyAnswer, ShowsTheEncryptionStateAndCode) {
  const KeyCase& c = GetParam();
  Arrange({.compactModel = c.compactModel});
  {
    ContextLock hold(ctx_.mutex);
    ctx_.codeText = "before";
  }
  dialog_.SetCheck(c.disabled ? IDC_ENC_ENABLE : IDC_ENC_DISABLE, true);
  dialog_.EnableWindow(IDC_CODE, !c.disabled);

  Answer(RX_GET_KEY, c.answer);

  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), c.after);
  EXPECT_EQ(dialog_.Checked(IDC_ENC_DISABLE), c.disabled);
  EXPECT_EQ(dialog_.Checked(IDC_ENC_ENABLE), !c.disabled);
  EXPECT_EQ(dialog_.Enabled(IDC_CODE), !c.disabled);
  EXPECT_EQ(CodeText(), c.codeText);
  EXPECT_EQ(engine_.chainOk(), c.chainOk);
}

INSTANTIATE_TEST_SUITE_P(GetAnswers, KeyAnswer, ::testing::ValuesIn(kKeyCases), CaseName());

// Bandwidth -----------------------------------------------------------------------------------

struct BandwidthCase {
  const char* name;
  std::string answer;
  std::string log;
  int bandwidthAfter;  // 10 before
  int selection;
};
void PrintTo(const BandwidthCase& c, std::ostream* os) {
  *os << c.name;
}

const BandwidthCase kBandwidthCases[] = {
    {"Code1Is3M", "\r\n^GBW:1,1\r\nOK\r\n", "\r\nGet Bandwidth Done!\r\n", 3, 0},
    {"Code2Is5M", "^GBW:1,2", "\r\nGet Bandwidth Done!\r\n", 5, 1},
    {"Code3Is10M", "^GBW:1,3", "\r\nGet Bandwidth Done!\r\n", 10, 2},
    {"Code5Is20M", "^GBW:1,5", "\r\nGet Bandwidth Done!\r\n", 20, 3},
    {"Code4IsNoBandwidth", "^GBW:1,4", "\r\nGet Bandwidth Done!\r\n", 0, -1},
    {"Code6IsNoBandwidth", "^GBW:1,6", "\r\nGet Bandwidth Done!\r\n", 0, -1},
    {"NoDigitAfterTheComma", "^GBW:1,x", "\r\nGet Bandwidth Done!\r\n", 0, -1},
    {"HugeCodeIsNoBandwidth", "^GBW:1,99999999999999999999", "\r\nGet Bandwidth Done!\r\n", 0, -1},
    {"NoCommaKeepsTheBandwidth", "^GBW:3", "Get Bandwidth Failed!\r\n", 10, -1},
};

class BandwidthAnswer : public EngineTest, public ::testing::WithParamInterface<BandwidthCase> {};

TEST_P(BandwidthAnswer, LearnsTheCodeAfterTheFirstComma) {
  const BandwidthCase& c = GetParam();
  Arrange({.bandwidthMHz = 10});
  dialog_.SetCurSel(IDC_BANDWIDTH, 2);

  Answer(RX_GET_BANDWIDTH, c.answer);

  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_EQ(ctx_.LearntSettings().bandwidthMHz, c.bandwidthAfter);
  EXPECT_EQ(dialog_.Selection(IDC_BANDWIDTH), c.selection);
  EXPECT_TRUE(engine_.chainOk());
}

INSTANTIATE_TEST_SUITE_P(GetAnswers, BandwidthAnswer, ::testing::ValuesIn(kBandwidthCases),
                         CaseName());

// Working mode --------------------------------------------------------------------------------

struct WorkModeCase {
  const char* name;
  std::string answer;
  std::string log;
  bool locksOut;
  bool p2p;
  bool repeater;
  bool modeListEnabled;
  int modeSelection;  // 1 before
};
void PrintTo(const WorkModeCase& c, std::ostream* os) {
  *os << c.name;
}

const WorkModeCase kWorkModeCases[] = {
    {"GroundUnit", "\r\n^GSDMD:KTZ\r\nOK\r\n", "\r\nGet Working Mode ERROR: Only For Air Unit!\r\n",
     true, false, false, false, -1},
    {"OlderUnit", "\r\nUNSUPPORT\r\n", "\r\nGet Working Mode ERROR: Only For Tolvane Air Unit!\r\n",
     true, false, false, false, -1},
    {"PointToPointKeepsTheSubMode", "\r\n^GSDMD:Master\r\nOK\r\n", "\r\nGet Working Mode Done!\r\n",
     false, true, false, false, 1},
    {"RepeaterTx", "^GSDMD:Slave", "\r\nGet Working Mode Done!\r\n", false, false, true, true, 0},
    {"RepeaterRepeater", "^GSDMD:Repeater", "\r\nGet Working Mode Done!\r\n", false, false, true,
     true, 1},
    {"SlaveIsTestedBeforeRepeater", "Repeater Slave", "\r\nGet Working Mode Done!\r\n", false,
     false, true, true, 0},
    {"NoModeStillUnlocks", "^GSDMD:?", "\r\nGet Working Mode Failed!\r\n", false, false, false,
     false, 1},
};

class WorkModeAnswer : public EngineTest, public ::testing::WithParamInterface<WorkModeCase> {};

TEST_P(WorkModeAnswer, ShowsTheModeOrLocksTheControlsOut) {
  const WorkModeCase& c = GetParam();
  // As a lock-out left them, except the sub-mode list's selection.
  for (int id : {IDC_MODE, IDC_P2P, IDC_REPEATER, IDC_WORK_MODE_GROUP, IDC_MODE_LABEL, IDC_SET_MODE,
                 IDC_GET_MODE}) {
    dialog_.EnableWindow(id, false);
  }
  dialog_.SetCurSel(IDC_MODE, 1);

  Answer(RX_GET_WORK_MODE, c.answer);

  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_TRUE(engine_.chainOk());
  if (c.locksOut) {
    ExpectWorkModeLockedOut(dialog_);
    return;
  }
  for (int id :
       {IDC_P2P, IDC_REPEATER, IDC_WORK_MODE_GROUP, IDC_MODE_LABEL, IDC_SET_MODE, IDC_GET_MODE}) {
    EXPECT_TRUE(dialog_.Enabled(id)) << "control " << id;
  }
  EXPECT_EQ(dialog_.Checked(IDC_P2P), c.p2p);
  EXPECT_EQ(dialog_.Checked(IDC_REPEATER), c.repeater);
  EXPECT_EQ(dialog_.Enabled(IDC_MODE), c.modeListEnabled);
  EXPECT_EQ(dialog_.Selection(IDC_MODE), c.modeSelection);
}

INSTANTIATE_TEST_SUITE_P(GetAnswers, WorkModeAnswer, ::testing::ValuesIn(kWorkModeCases),
                         CaseName());

}  // namespace
}  // namespace tolvane
