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
  // Sets both the model flag and the enabled state of the band controls before the answer arrives.
  bool compactBefore;
  bool compactAfter;
};

// Only an answer with the compact unit's tag sets the flag. Every other text clears it, even
// "junk", which is still logged as a version that was read.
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
  // The controls start out matching the earlier model, so a change of model has to flip them:
  // CompactTag begins with both enabled and must end with both disabled, and StandardAfterCompact
  // goes the other way.
  dialog_.EnableWindow(IDC_BAND, !c.compactBefore);
  dialog_.EnableWindow(IDC_SET_BAND, !c.compactBefore);

  Answer(RX_GET_VERSION, c.answer);

  EXPECT_EQ(Log(), "\r\nGet Version Done!\r\n\r\n");
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_EQ(Pending(), OP_NONE);
  EXPECT_EQ(ctx_.IsCompactModel(), c.compactAfter);
  EXPECT_EQ(dialog_.Enabled(IDC_BAND), !c.compactAfter);
  EXPECT_EQ(dialog_.Enabled(IDC_SET_BAND), !c.compactAfter);
  // The chain flag stays false although the version was read, unlike the successful answers in the
  // other families below.
  EXPECT_FALSE(engine_.chainOk());
}

INSTANTIATE_TEST_SUITE_P(GetAnswers, VersionAnswer, ::testing::ValuesIn(kVersionCases), CaseName());

// Power, band and UART baud: a token selects a list item -------------------------------------

struct SelectCase {
  const char* name;
  RxState state;
  std::string answer;
  // Picks the form of baud answer that is understood: the compact model needs the UART1 token and
  // rejects "^GBR:57600", which the standard form would accept.
  bool compactModel = false;
  std::string log;
  // Also decides the expected chain flag: -1 stands for a failed answer, and any item index for a
  // successful one.
  int selection;            // -1: the list keeps its earlier selection (item 2)
  // Failures differ by family: an unreadable power answer ends the wait, while an unreadable band
  // or baud answer leaves the engine waiting in the same state.
  RxState after = RX_IDLE;  // without a chain
  // Band numbers are one above the list index: 800MHz selects item 0 and is learnt as band 1,
  // 2.4GHz selects item 2 and is learnt as band 3. An unreadable band answer resets it to 0, so an
  // old band is not kept.
  int bandAfter = 2;        // band before is 2
};

// Tokens are searched for in a fixed order, so "3 and 1" selects the item for 1. In the compact
// form "UART1: 57600" the number starts seven characters after the start of the token: five for
// UART1, one for the colon, one for the space. Three rows end the text after five, six and seven
// of these, where there is no number to read, and another gives a number too large for an int; all
// must fail cleanly and keep the selection.
const SelectCase kSelectCases[] = {
    {.name = "PowerLow",
     .state = RX_GET_POWER,
     .answer = "\r\n^GPWR:1\r\nOK\r\n",
     .log = "\r\nGet Power Done!\r\n",
     .selection = 0},
    {.name = "PowerMiddle",
     .state = RX_GET_POWER,
     .answer = "^GPWR:2",
     .log = "\r\nGet Power Done!\r\n",
     .selection = 1},
    {.name = "PowerHigh",
     .state = RX_GET_POWER,
     .answer = "^GPWR:3",
     .log = "\r\nGet Power Done!\r\n",
     .selection = 2},
    {.name = "PowerOneIsTestedFirst",
     .state = RX_GET_POWER,
     .answer = "3 and 1",
     .log = "\r\nGet Power Done!\r\n",
     .selection = 0},
    {.name = "PowerUnreadable",
     .state = RX_GET_POWER,
     .answer = "^GPWR:x",
     .log = "\r\nGet Power Failed\r\n",
     .selection = -1},
    {.name = "Band800",
     .state = RX_GET_BAND,
     .answer = "\r\n^GCHN:800MHz\r\nOK\r\n",
     .log = "\r\nGet Frequency Done!\r\n",
     .selection = 0,
     .bandAfter = 1},
    {.name = "Band1400",
     .state = RX_GET_BAND,
     .answer = "^GCHN:1.4GHz",
     .log = "\r\nGet Frequency Done!\r\n",
     .selection = 1},
    {.name = "Band2400",
     .state = RX_GET_BAND,
     .answer = "^GCHN:2.4GHz",
     .log = "\r\nGet Frequency Done!\r\n",
     .selection = 2,
     .bandAfter = 3},
    {.name = "BandUnreadableForgetsTheBandAndWaits",
     .state = RX_GET_BAND,
     .answer = "^GCHN:900MHz",
     .log = "\r\nGet Frequency Failed!\r\n",
     .selection = -1,
     .after = RX_GET_BAND,
     .bandAfter = 0},
    {.name = "Baud9600",
     .state = RX_GET_UART_BAUD,
     .answer = "\r\n^GBR:9600\r\nOK\r\n",
     .log = "\r\nGet Baudrate Done!\r\n",
     .selection = 0},
    {.name = "Baud115200",
     .state = RX_GET_UART_BAUD,
     .answer = "^GBR:115200",
     .log = "\r\nGet Baudrate Done!\r\n",
     .selection = 6},
    {.name = "Baud128000",
     .state = RX_GET_UART_BAUD,
     .answer = "^GBR:128000",
     .log = "\r\nGet Baudrate Done!\r\n",
     .selection = 7},
    {.name = "BaudUnknownRateWaits",
     .state = RX_GET_UART_BAUD,
     .answer = "^GBR:4800",
     .log = "\r\nGet Baudrate Failed!\r\n",
     .selection = -1,
     .after = RX_GET_UART_BAUD},
    {.name = "CompactBaud",
     .state = RX_GET_UART_BAUD,
     .answer = "\r\n^GBR:UART1: 57600\r\nOK\r\n",
     .compactModel = true,
     .log = "\r\nGet Baudrate Done!\r\n",
     .selection = 5},
    {.name = "CompactBaudRightAtTheEnd",
     .state = RX_GET_UART_BAUD,
     .answer = "UART1: 9600",
     .compactModel = true,
     .log = "\r\nGet Baudrate Done!\r\n",
     .selection = 0},
    {.name = "CompactBaudIgnoresTheStandardForm",
     .state = RX_GET_UART_BAUD,
     .answer = "^GBR:57600",
     .compactModel = true,
     .log = "\r\nGet Baudrate Failed!\r\n",
     .selection = -1,
     .after = RX_GET_UART_BAUD},
    {.name = "CompactBaudNotARate",
     .state = RX_GET_UART_BAUD,
     .answer = "UART1: 12345",
     .compactModel = true,
     .log = "\r\nGet Baudrate Failed!\r\n",
     .selection = -1,
     .after = RX_GET_UART_BAUD},
    {.name = "CompactBaudEndsSixAfterTheToken",
     .state = RX_GET_UART_BAUD,
     .answer = "^GBR:UART1:",
     .compactModel = true,
     .log = "\r\nGet Baudrate Failed!\r\n",
     .selection = -1,
     .after = RX_GET_UART_BAUD},
    {.name = "CompactBaudEndsSevenAfterTheToken",
     .state = RX_GET_UART_BAUD,
     .answer = "^GBR:UART1: ",
     .compactModel = true,
     .log = "\r\nGet Baudrate Failed!\r\n",
     .selection = -1,
     .after = RX_GET_UART_BAUD},
    {.name = "CompactBaudEndsAtTheToken",
     .state = RX_GET_UART_BAUD,
     .answer = "UART1",
     .compactModel = true,
     .log = "\r\nGet Baudrate Failed!\r\n",
     .selection = -1,
     .after = RX_GET_UART_BAUD},
    {.name = "CompactBaudValueTooLargeForAnInt",
     .state = RX_GET_UART_BAUD,
     .answer = "UART1: 99999999999999999999",
     .compactModel = true,
     .log = "\r\nGet Baudrate Failed!\r\n",
     .selection = -1,
     .after = RX_GET_UART_BAUD},
};

// Any state other than power or band falls through to the baud list, so a row for a further state
// needs its own branch here.
int ListOf(RxState state) {
  if (state == RX_GET_POWER) return IDC_POWER;
  if (state == RX_GET_BAND) return IDC_BAND;
  return IDC_UART_BAUD;
}

class SelectAnswer : public EngineTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectAnswer, SelectsTheNamedItem) {
  const SelectCase& c = GetParam();
  Arrange({.band = 2, .compactModel = c.compactModel});
  // Item 2 is selected first so that an answer that fails can be seen to leave the selection as it
  // was.
  dialog_.SetCurSel(ListOf(c.state), 2);

  Answer(c.state, c.answer);

  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), c.after);
  // Turns the table's -1 into the item selected before the answer.
  EXPECT_EQ(dialog_.Selection(ListOf(c.state)), c.selection >= 0 ? c.selection : 2);
  // Separate from the state check: PowerUnreadable returns to idle, yet its chain flag must be
  // false.
  EXPECT_EQ(engine_.chainOk(), c.selection >= 0);
  EXPECT_EQ(ctx_.LearntSettings().band, c.bandAfter);
  // No read-all chain is running, so even a successful answer must not send a further command.
  EXPECT_TRUE(Sent().empty());
}

INSTANTIATE_TEST_SUITE_P(GetAnswers, SelectAnswer, ::testing::ValuesIn(kSelectCases), CaseName());

// Key -----------------------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  std::string answer;
  // The code that means encryption is off depends on the model: 9174 on the standard one, 7958 on
  // the compact one. The compact model therefore shows 9174 as an ordinary code.
  bool compactModel = false;
  std::string log;
  bool disabled = false;  // encryption off shown
  // The rows use "before", the text set ahead of the answer, where the field must stay untouched:
  // when encryption is off and when no quote is found.
  std::string codeText;
  RxState after = RX_IDLE;
  // False in the rows that keep waiting in RX_GET_KEY, which are those without a readable pair of
  // quotes.
  bool chainOk = true;
};

// Longer than the 128 characters that are kept, so the cut shows. It has to be defined above the
// table, because objects in one source file are initialised in order of definition and the rows
// copy from it.
const std::string kLongCode(200, '7');

// The code is the text between the first two quotes, and an empty pair gives an empty code. With a
// single quote the log still says Done, but the field shows "Invalid" and the wait goes on. In the
// last row the explicit length of 5 keeps the NUL and the quote behind it in the string; reading
// stops at the NUL, so that row ends like the one with a single quote.
const KeyCase kKeyCases[] = {
    {.name = "StandardOff",
     .answer = "\r\n^GKEY:\"9174\"\r\nOK\r\n",
     .log = "\r\nGet Encryption State Done!\r\n",
     .disabled = true,
     .codeText = "before"},
    {.name = "CompactOff",
     .answer = "^GKEY:\"7958\"",
     .compactModel = true,
     .log = "\r\nGet Encryption State Done!\r\n",
     .disabled = true,
     .codeText = "before"},
    {.name = "CompactReadsTheStandardOffCodeAsACode",
     .answer = "^GKEY:\"9174\"",
     .compactModel = true,
     .log = "\r\nGet Encryption Code Done!\r\n",
     .codeText = "9174"},
    {.name = "Code",
     .answer = "\r\n^GKEY:\"123456\"\r\nOK\r\n",
     .log = "\r\nGet Encryption Code Done!\r\n",
     .codeText = "123456"},
    {.name = "EmptyQuotes",
     .answer = "^GKEY:\"\"",
     .log = "\r\nGet Encryption Code Done!\r\n",
     .codeText = ""},
    {.name = "CodeIsCutTo128",
     .answer = "\"" + kLongCode + "\"",
     .log = "\r\nGet Encryption Code Done!\r\n",
     .codeText = kLongCode.substr(0, 128)},
    {.name = "OneQuoteIsInvalidAndWaits",
     .answer = "^GKEY:\"1234",
     .log = "\r\nGet Encryption Code Done!\r\n",
     .codeText = "Invalid",
     .after = RX_GET_KEY,
     .chainOk = false},
    {.name = "NoQuoteFailsAndWaits",
     .answer = "^GKEY:123456",
     .log = "\r\nGet Encryption Code Failed!\r\n",
     .codeText = "before",
     .after = RX_GET_KEY,
     .chainOk = false},
    {.name = "SecondQuoteAfterANulIsNotRead",
     .answer = std::string("\"12\0\"", 5),
     .log = "\r\nGet Encryption Code Done!\r\n",
     .codeText = "Invalid",
     .after = RX_GET_KEY,
     .chainOk = false},
};

class KeyAnswer : public EngineTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyAnswer, ShowsTheEncryptionStateAndCode) {
  const KeyCase& c = GetParam();
  Arrange({.compactModel = c.compactModel});
  {
    // The code text belongs to the context and is set under its mutex; the block releases the lock
    // before the answer is handled.
    ContextLock hold(ctx_.mutex);
    ctx_.codeText = "before";
  }
  // The opposite button starts checked, so each answer has to move the check. This holds for
  // failures too: an answer without quotes still ends with encryption shown as enabled.
  dialog_.SetCheck(c.disabled ? IDC_ENC_ENABLE : IDC_ENC_DISABLE, true);
  // Starts in the state the row expects at the end, so the answer has to leave it there.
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
  // 0 means that no bandwidth is known, as after a code outside the table; it differs from the
  // failure without a comma, which keeps the 10.
  int bandwidthAfter;  // 10 before
  int selection;
};

// Only the number after the comma counts: "^GBW:1,5" gives code 5, which is 20 MHz and list item
// 3. Codes 4 and 6, a missing digit and a number too large for an int are logged as Done but learn
// 0 and clear the selection. Without a comma the answer is logged as failed.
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
  // Item 2 is the 10 MHz entry, matching the learnt value. NoCommaKeepsTheBandwidth must still end
  // with no selection, so the list is cleared even when the learnt value stays.
  dialog_.SetCurSel(IDC_BANDWIDTH, 2);

  Answer(RX_GET_BANDWIDTH, c.answer);

  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_EQ(ctx_.LearntSettings().bandwidthMHz, c.bandwidthAfter);
  EXPECT_EQ(dialog_.Selection(IDC_BANDWIDTH), c.selection);
  // True for each row, failures included: a bad bandwidth answer ends the wait and does not stop a
  // chain, unlike a bad band or baud answer.
  EXPECT_TRUE(engine_.chainOk());
}

INSTANTIATE_TEST_SUITE_P(GetAnswers, BandwidthAnswer, ::testing::ValuesIn(kBandwidthCases),
                         CaseName());

// Working mode --------------------------------------------------------------------------------

struct WorkModeCase {
  const char* name;
  std::string answer;
  std::string log;
  // When set, the shared lock-out check replaces the control checks in this test, and the fields
  // below are not read.
  bool locksOut = false;
  bool p2p = false;
  bool repeater = false;
  bool modeListEnabled = false;
  // Slave selects item 0 and Repeater item 1. Master and an unknown mode leave the selection
  // alone, so they keep the 1.
  int modeSelection = 1;  // 1 before
};

// Master stands for point-to-point, while Slave and Repeater are the two sub-modes of the repeater
// setting. Slave is looked for first, so "Repeater Slave" selects item 0. An answer without a
// known mode is logged as failed but still unlocks the controls, with neither mode button checked.
const WorkModeCase kWorkModeCases[] = {
    {.name = "GroundUnit",
     .answer = "\r\n^GSDMD:KTZ\r\nOK\r\n",
     .log = "\r\nGet Working Mode ERROR: Only For Air Unit!\r\n",
     .locksOut = true,
     .modeSelection = -1},
    {.name = "OlderUnit",
     .answer = "\r\nUNSUPPORT\r\n",
     .log = "\r\nGet Working Mode ERROR: Only For Tolvane Air Unit!\r\n",
     .locksOut = true,
     .modeSelection = -1},
    {.name = "PointToPointKeepsTheSubMode",
     .answer = "\r\n^GSDMD:Master\r\nOK\r\n",
     .log = "\r\nGet Working Mode Done!\r\n",
     .p2p = true},
    {.name = "RepeaterTx",
     .answer = "^GSDMD:Slave",
     .log = "\r\nGet Working Mode Done!\r\n",
     .repeater = true,
     .modeListEnabled = true,
     .modeSelection = 0},
    {.name = "RepeaterRepeater",
     .answer = "^GSDMD:Repeater",
     .log = "\r\nGet Working Mode Done!\r\n",
     .repeater = true,
     .modeListEnabled = true},
    {.name = "SlaveIsTestedBeforeRepeater",
     .answer = "Repeater Slave",
     .log = "\r\nGet Working Mode Done!\r\n",
     .repeater = true,
     .modeListEnabled = true,
     .modeSelection = 0},
    {.name = "NoModeStillUnlocks", .answer = "^GSDMD:?", .log = "\r\nGet Working Mode Failed!\r\n"},
};

class WorkModeAnswer : public EngineTest, public ::testing::WithParamInterface<WorkModeCase> {};

TEST_P(WorkModeAnswer, ShowsTheModeOrLocksTheControlsOut) {
  const WorkModeCase& c = GetParam();
  // As a lock-out left them, except the sub-mode list's selection.
  for (int id : {IDC_MODE, IDC_P2P, IDC_REPEATER, IDC_WORK_MODE_GROUP, IDC_MODE_LABEL, IDC_SET_MODE,
                 IDC_GET_MODE}) {
    // Starting from disabled controls makes the unlocking visible: an answer that is not a
    // lock-out has to enable them again.
    dialog_.EnableWindow(id, false);
  }
  dialog_.SetCurSel(IDC_MODE, 1);

  Answer(RX_GET_WORK_MODE, c.answer);

  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), RX_IDLE);
  // Holds for lock-outs and the unknown mode as well, so a unit without working modes does not
  // stop a read-all chain.
  EXPECT_TRUE(engine_.chainOk());
  if (c.locksOut) {
    ExpectWorkModeLockedOut(dialog_);
    return;
  }
  // The sub-mode list is left out here because it is enabled only for the repeater modes, which is
  // checked separately below.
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
