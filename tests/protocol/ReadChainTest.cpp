// The read-all chain: each answered step sends the next read, chainOk decides whether an
// unreadable early answer stops or holds the chain, and the end sends "ATE".
#include "EngineFixture.h"

namespace tolvane {
namespace {

// A module answering every read, as the simulator does.
const std::vector<std::pair<std::string, std::string>> kModuleAnswers{
    {"AT^GVER", "\r\n^GVER:TLV-A200 V2.3.7\r\nOK\r\n"}, {"AT^GPWR", "\r\n^GPWR:2\r\nOK\r\n"},
    {"AT^GCHN", "\r\n^GCHN:1.4GHz\r\nOK\r\n"},          {"AT^GBR", "\r\n^GBR:57600\r\nOK\r\n"},
    {"AT^GKEY", "\r\n^GKEY:\"654321\"\r\nOK\r\n"},      {"AT^GBW", "\r\n^GBW:1,2\r\nOK\r\n"},
    {"AT^GFIX", "\r\nDLF:1,14404\r\nOK\r\n"},           {"AT^GSDMD", "\r\n^GSDMD:Slave\r\nOK\r\n"},
};

// Plays the module's side of a whole read-all. The rows of kModuleAnswers must stay in chain
// order, since the loop expects each row's command to be the last one sent before it feeds that
// row's answer.
TEST_F(EngineTest, ReadAllWalksEveryStepThenLeavesConfigMode) {
  Arrange({.readAll = true});
  StartRequest(ctx_, OP_READ_ALL);
  Poll("\r\nEnter Config Mode\r\n");
  for (const auto& [command, answer] : kModuleAnswers) {
    // An assertion that ends the test, because an answer fed to the wrong step would make the
    // later checks fail for unrelated reasons.
    ASSERT_EQ(Sent().back(), command);
    Poll(answer);
  }
  EXPECT_EQ(Sent().back(), "ATE");
  EXPECT_EQ(State(), RX_AWAIT_EXIT);
  // The read-all flag is cleared as soon as "ATE" goes out, before the module confirms the exit.
  EXPECT_FALSE(ReadAll());
  Poll("\r\nExit Config Mode\r\n");
  EXPECT_EQ(State(), RX_IDLE);

  // The loop looked at the last command only. Comparing the full list of ten, "+++", eight reads
  // and "ATE", also catches a command sent twice or an extra one in between.
  Strings sent{"+++"};
  for (const auto& step : kModuleAnswers) sent.push_back(step.first);
  sent.emplace_back("ATE");
  EXPECT_EQ(Sent(), sent);
  EXPECT_EQ(Log(),
            "\r\nGet Version Done!\r\n\r\n"
            "\r\nGet Power Done!\r\n"
            "\r\nGet Frequency Done!\r\n"
            "\r\nGet Baudrate Done!\r\n"
            "\r\nGet Encryption Code Done!\r\n"
            "\r\nGet Bandwidth Done!\r\n"
            "\r\nGet Fixed Frequency Done!\r\n"
            "\r\nGet Working Mode Done!\r\n");
  EXPECT_EQ(dialog_.SelectedText(IDC_POWER), "Middle");
  EXPECT_EQ(dialog_.SelectedText(IDC_BAND), "1.4GHz");
  EXPECT_EQ(dialog_.SelectedText(IDC_UART_BAUD), "57600");
  EXPECT_TRUE(dialog_.Checked(IDC_ENC_ENABLE));
  EXPECT_EQ(CodeText(), "654321");
  EXPECT_EQ(dialog_.SelectedText(IDC_BANDWIDTH), "5M");
  EXPECT_TRUE(dialog_.Checked(IDC_FIXED));
  // The answer 14404 is shown as the item "1440" of the 1.4GHz, 5M list. That works because the
  // band and bandwidth steps come earlier in the chain; without them the hopping step would raise
  // a warning box, which the last check rules out.
  EXPECT_EQ(dialog_.SelectedText(IDC_FIXED_FREQ), "1440");
  EXPECT_TRUE(dialog_.Checked(IDC_REPEATER));
  EXPECT_EQ(dialog_.SelectedText(IDC_MODE), "Tx");
  EXPECT_TRUE(dialog_.warnings().empty());
}

// One answered step of a running chain.
struct ChainCase {
  const char* name;
  RxState state;
  std::string answer;
  // False stands for an early chain, where an unreadable power, band, baud or key answer does not
  // lead to the next read.
  bool chainOk = false;
  Strings sent{};  // what goes out next
  RxState after;
  // Stays true even for the row where the chain stops at RX_IDLE; only the last step, the work
  // mode, clears it.
  bool readAllAfter = true;
};

// With chainOk false, an unreadable power answer drops to RX_IDLE, while unreadable band, baud and
// key answers keep waiting in their own state. Version, bandwidth and hopping move on whatever the
// answer says. A key of 9174 counts as a readable answer, encryption off, so it continues without
// chainOk.
const ChainCase kChainCases[] = {
    {.name = "VersionAlwaysContinues",
     .state = RX_GET_VERSION,
     .answer = "anything",
     .sent = {"AT^GPWR"},
     .after = RX_GET_POWER},
    {.name = "PowerReadContinues",
     .state = RX_GET_POWER,
     .answer = "^GPWR:1",
     .sent = {"AT^GCHN"},
     .after = RX_GET_BAND},
    {.name = "UnreadablePowerStopsAnEarlyChain",
     .state = RX_GET_POWER,
     .answer = "^GPWR:x",
     .after = RX_IDLE},
    {.name = "UnreadablePowerContinuesOnceChainOk",
     .state = RX_GET_POWER,
     .answer = "^GPWR:x",
     .chainOk = true,
     .sent = {"AT^GCHN"},
     .after = RX_GET_BAND},
    {.name = "UnreadableBandHoldsAnEarlyChain",
     .state = RX_GET_BAND,
     .answer = "^GCHN:?",
     .after = RX_GET_BAND},
    {.name = "UnreadableBandContinuesOnceChainOk",
     .state = RX_GET_BAND,
     .answer = "^GCHN:?",
     .chainOk = true,
     .sent = {"AT^GBR"},
     .after = RX_GET_UART_BAUD},
    {.name = "UnreadableBaudHoldsAnEarlyChain",
     .state = RX_GET_UART_BAUD,
     .answer = "^GBR:1",
     .after = RX_GET_UART_BAUD},
    {.name = "UnreadableBaudContinuesOnceChainOk",
     .state = RX_GET_UART_BAUD,
     .answer = "^GBR:1",
     .chainOk = true,
     .sent = {"AT^GKEY"},
     .after = RX_GET_KEY},
    {.name = "UnreadableKeyHoldsAnEarlyChain",
     .state = RX_GET_KEY,
     .answer = "^GKEY:",
     .after = RX_GET_KEY},
    {.name = "HalfQuotedKeyContinuesOnceChainOk",
     .state = RX_GET_KEY,
     .answer = "^GKEY:\"12",
     .chainOk = true,
     .sent = {"AT^GBW"},
     .after = RX_GET_BANDWIDTH},
    {.name = "KeyOffContinues",
     .state = RX_GET_KEY,
     .answer = "\"9174\"",
     .sent = {"AT^GBW"},
     .after = RX_GET_BANDWIDTH},
    {.name = "BandwidthFailureStillContinues",
     .state = RX_GET_BANDWIDTH,
     .answer = "^GBW",
     .sent = {"AT^GFIX"},
     .after = RX_GET_HOPPING},
    {.name = "HoppingFailureStillContinues",
     .state = RX_GET_HOPPING,
     .answer = "?",
     .sent = {"AT^GSDMD"},
     .after = RX_GET_WORK_MODE},
    {.name = "WorkModeEndsWithExit",
     .state = RX_GET_WORK_MODE,
     .answer = "KTZ",
     .sent = {"ATE"},
     .after = RX_AWAIT_EXIT,
     .readAllAfter = false},
};

// EngineTest already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in a second one.
class ChainStep : public EngineTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainStep, ContinuesAsTheChainFlagAllows) {
  const ChainCase& c = GetParam();
  // The chain is entered in the middle, with no handshake, so the sent list holds nothing but what
  // this one step sends.
  Arrange({.readAll = true, .chainOk = c.chainOk});
  Answer(c.state, c.answer);
  EXPECT_EQ(Sent(), c.sent);
  EXPECT_EQ(State(), c.after);
  EXPECT_EQ(ReadAll(), c.readAllAfter);
}

INSTANTIATE_TEST_SUITE_P(ReadChain, ChainStep, ::testing::ValuesIn(kChainCases), CaseName());

// The unknown band 900MHz logs the line ending in "!" and holds the chain in RX_GET_BAND. The
// silence that follows logs the line ending in "." and sends the next read, so a held chain does
// not wait for ever, and the band is not asked for again.
TEST_F(EngineTest, HeldEarlyChainMovesOnAfterSilence) {
  Arrange({.readAll = true});
  Answer(RX_GET_BAND, "^GCHN:900MHz");
  EmptyPolls(kSilenceLimit + 1);
  EXPECT_EQ(Log(), "\r\nGet Frequency Failed!\r\n\r\nGet Frequency Failed.\r\n");
  EXPECT_EQ(Sent(), Strings{"AT^GBR"});
  EXPECT_EQ(State(), RX_GET_UART_BAUD);
}

TEST_F(EngineTest, StoppedChainResumesFromTheNextSingleRead) {
  Arrange({.readAll = true});
  Answer(RX_GET_POWER, "^GPWR:x");
  ASSERT_EQ(State(), RX_IDLE);
  // The stop left the read-all flag set, and that flag is what lets the later single read go on
  // with the chain.
  ASSERT_TRUE(ReadAll());

  // The user's later Get band carries the chain on from its own step.
  StartRequest(ctx_, OP_GET_BAND);
  Arrive("Enter Config Mode");
  Arrive("^GCHN:2.4GHz");

  // The skipped power read is not repeated. "AT^GBR" goes out after the band answer only because
  // the read-all flag is still set.
  EXPECT_EQ(Sent(), (Strings{"+++", "AT^GCHN", "AT^GBR"}));
  EXPECT_EQ(State(), RX_GET_UART_BAUD);
}

// chainOk alone does not continue anything: with no read-all running, a work mode answer does not
// send "ATE" and a bandwidth answer does not send "AT^GFIX".
TEST_F(EngineTest, SingleReadSendsNothingFurther) {
  Arrange({.chainOk = true});
  Answer(RX_GET_WORK_MODE, "^GSDMD:Master");
  Answer(RX_GET_BANDWIDTH, "^GBW:1,5");
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(State(), RX_IDLE);
}

// The user starts another request while the worker is held by a warning box it raised for a
// chain's hopping answer: the new request stands, the chain does not overwrite it.
TEST_F(EngineTest, RequestStartedDuringAnAnswerIsNotOverwritten) {
  // The band is given but no bandwidth, so the fixed channel answer below cannot fill the list and
  // raises the warning box that the hook needs.
  Arrange({.band = 1, .readAll = true, .chainOk = true});
  dialog_.SetWarnHook([this](const WarningBox&) { StartRequest(ctx_, OP_GET_POWER); });

  Answer(RX_GET_HOPPING, "DLF:1,8160");

  // One box means the hook ran once; without it the checks below would say nothing about a request
  // started in the middle of an answer.
  ASSERT_EQ(dialog_.warnings().size(), 1u);
  // The chain's next read, "AT^GSDMD", is missing: after the box closes the chain sees the new
  // request and leaves both the port and the state to it.
  EXPECT_EQ(Sent(), Strings{"+++"});
  EXPECT_EQ(State(), RX_AWAIT_CONFIG);
  EXPECT_EQ(Pending(), OP_GET_POWER);
  // "ERROR" in reply to "+++" also releases the pending command, here the user's power read.
  Arrive("ERROR");
  EXPECT_EQ(Sent(), (Strings{"+++", "AT^GPWR"}));
}

}  // namespace
}  // namespace tolvane
