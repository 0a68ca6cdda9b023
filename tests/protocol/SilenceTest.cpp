// Silence: after 16 empty polls each waiting state gets its own line and way on; every new
// request gets the whole window.
#include "EngineFixture.h"
#include "model/ContextLock.h"

namespace tolvane {
namespace {

// The sixteenth empty poll in a row is silence; the fifteen before it still wait. Written out
// rather than taken from the engine, so that a changed limit fails here.
constexpr int kPollsToSilence = 16;
// The last count at which nothing may happen yet. The tests poll this often, check that all is
// unchanged, then add one poll, which pins the limit from both sides.
constexpr int kPollsStillWaiting = kPollsToSilence - 1;

// The defaults describe a request that silence ends: idle, nothing sent, chain flag cleared. A row
// whose chain goes on has to name the next state, the command sent for it and the flag that stays
// set.
struct SilenceCase {
  const char* name;
  RxState state;
  bool readAll = false;
  std::string log;
  RxState after = RX_IDLE;
  Strings sent{};
  bool readAllAfter = false;
};

// In a chain a silent read is logged and the next one sent, from version through power, band, baud
// rate, key, bandwidth and hopping to working mode, which has no successor. Silence in
// RX_AWAIT_CONFIG ends the whole chain instead. The texts are compared exactly and can differ from
// those for a refused command: a silent key setting logs "Set Encryption Code Failed!", an "ERROR"
// answer "Set Encryption Failed!".
const SilenceCase kSilenceCases[] = {
    {.name = "AwaitConfig", .state = RX_AWAIT_CONFIG, .log = "\r\nError!\r\n"},
    {.name = "AwaitConfigInAChain",
     .state = RX_AWAIT_CONFIG,
     .readAll = true,
     .log = "\r\nGetting Parameters Failed!\r\n"},
    {.name = "SetPower", .state = RX_SET_POWER, .log = "\r\nSet Power Failed!\r\n"},
    {.name = "SetBand", .state = RX_SET_BAND, .log = "\r\nSet Frequency Failed!\r\n"},
    {.name = "SetUartBaud", .state = RX_SET_UART_BAUD, .log = "\r\nSet Baudrate Failed!\r\n"},
    {.name = "SetKey", .state = RX_SET_KEY, .log = "\r\nSet Encryption Code Failed!\r\n"},
    {.name = "SetBandwidth", .state = RX_SET_BANDWIDTH, .log = "\r\nSet Bandwidth Failed!\r\n"},
    {.name = "SetHopping", .state = RX_SET_HOPPING, .log = "\r\nSet Fixed Frequency Failed!\r\n"},
    {.name = "SetWorkMode", .state = RX_SET_WORK_MODE, .log = "\r\nSet Working Mode Failed!\r\n"},
    {.name = "GetVersion", .state = RX_GET_VERSION, .log = "\r\nGet VERSION Failed!\r\n"},
    {.name = "GetVersionInAChain",
     .state = RX_GET_VERSION,
     .readAll = true,
     .log = "\r\nGet VERSION Failed!\r\n",
     .after = RX_GET_POWER,
     .sent = {"AT^GPWR"},
     .readAllAfter = true},
    {.name = "GetPower", .state = RX_GET_POWER, .log = "\r\nGet Power Failed!\r\n"},
    {.name = "GetPowerInAChain",
     .state = RX_GET_POWER,
     .readAll = true,
     .log = "\r\nGet Power Failed!\r\n",
     .after = RX_GET_BAND,
     .sent = {"AT^GCHN"},
     .readAllAfter = true},
    {.name = "GetBand", .state = RX_GET_BAND, .log = "\r\nGet Frequency Failed.\r\n"},
    {.name = "GetBandInAChain",
     .state = RX_GET_BAND,
     .readAll = true,
     .log = "\r\nGet Frequency Failed.\r\n",
     .after = RX_GET_UART_BAUD,
     .sent = {"AT^GBR"},
     .readAllAfter = true},
    {.name = "GetUartBaud", .state = RX_GET_UART_BAUD, .log = "\r\nGet Baudrate Failed\r\n"},
    {.name = "GetUartBaudInAChain",
     .state = RX_GET_UART_BAUD,
     .readAll = true,
     .log = "\r\nGet Baudrate Failed\r\n",
     .after = RX_GET_KEY,
     .sent = {"AT^GKEY"},
     .readAllAfter = true},
    {.name = "GetKey", .state = RX_GET_KEY, .log = "\r\nGet Encryption Code Failed\r\n"},
    {.name = "GetKeyInAChain",
     .state = RX_GET_KEY,
     .readAll = true,
     .log = "\r\nGet Encryption Code Failed\r\n",
     .after = RX_GET_BANDWIDTH,
     .sent = {"AT^GBW"},
     .readAllAfter = true},
    {.name = "GetBandwidth", .state = RX_GET_BANDWIDTH, .log = "\r\nGet Bandwidth Failed\r\n"},
    {.name = "GetBandwidthInAChain",
     .state = RX_GET_BANDWIDTH,
     .readAll = true,
     .log = "\r\nGet Bandwidth Failed\r\n",
     .after = RX_GET_HOPPING,
     .sent = {"AT^GFIX"},
     .readAllAfter = true},
    {.name = "GetHopping", .state = RX_GET_HOPPING, .log = "\r\nGet Fixed Frequency Failed\r\n"},
    {.name = "GetHoppingInAChain",
     .state = RX_GET_HOPPING,
     .readAll = true,
     .log = "\r\nGet Fixed Frequency Failed\r\n",
     .after = RX_GET_WORK_MODE,
     .sent = {"AT^GSDMD"},
     .readAllAfter = true},
    {.name = "GetWorkMode", .state = RX_GET_WORK_MODE, .log = "\r\nGet Working Mode Failed\r\n"},
    {.name = "GetWorkModeEndsAChainWithoutExit",
     .state = RX_GET_WORK_MODE,
     .readAll = true,
     .log = "\r\nGet Working Mode Failed\r\n"},
    {.name = "AwaitExitKeepsWaiting", .state = RX_AWAIT_EXIT, .log = "", .after = RX_AWAIT_EXIT},
    {.name = "Idle", .state = RX_IDLE, .readAll = true, .log = "", .readAllAfter = true},
};

class Silence : public EngineTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(Silence, SixteenEmptyPollsApplyTheStatesRule) {
  const SilenceCase& c = GetParam();
  Arrange({.readAll = c.readAll});
  {
    ContextLock hold(ctx_.mutex);
    // The state is set directly, not through StartRequest, so no "+++" goes out and Sent() holds
    // just what silence itself caused.
    ctx_.rxState = c.state;
    // Any value but OP_NONE would do: it makes the clearing of the pending operation visible
    // below.
    ctx_.pendingOp = OP_READ_ALL;
  }
  EmptyPolls(kPollsStillWaiting);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(State(), c.state);
  EXPECT_EQ(engine_.silentPolls(), kPollsStillWaiting);

  EmptyPolls(1);

  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), c.after);
  EXPECT_EQ(Sent(), c.sent);
  EXPECT_EQ(ReadAll(), c.readAllAfter);
  // The count starts over even where silence changes nothing, as in RX_IDLE and RX_AWAIT_EXIT; in
  // a chain this gives the next read its full window.
  EXPECT_EQ(engine_.silentPolls(), 0);
  // Checked where a wait really ended. A chain that goes on is still pending, and the idle case
  // had no wait to end.
  if (c.after == RX_IDLE && c.state != RX_IDLE) {
    EXPECT_EQ(Pending(), OP_NONE);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryState, Silence, ::testing::ValuesIn(kSilenceCases), CaseName());

TEST_F(EngineTest, EveryRequestGetsTheWholeSilenceWindow) {
  EmptyPolls(kPollsStillWaiting);  // counted while idle
  ASSERT_EQ(engine_.silentPolls(), kPollsStillWaiting);

  StartRequest(ctx_, OP_GET_POWER);
  // Had the idle count of 15 carried over, the first of these polls would be the sixteenth and log
  // the error.
  EmptyPolls(kPollsStillWaiting);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(State(), RX_AWAIT_CONFIG);

  EmptyPolls(1);
  EXPECT_EQ(Log(), "\r\nError!\r\n");
}

TEST_F(EngineTest, ANewRequestWhileWaitingRestartsTheWindow) {
  StartRequest(ctx_, OP_GET_POWER);
  EmptyPolls(10);
  StartRequest(ctx_, OP_GET_BAND);
  // Ten polls plus these 15 make 25 since the first request. Without a restart the sixth of them
  // would already reach 16.
  EmptyPolls(kPollsStillWaiting);
  EXPECT_EQ(Log(), "");
  EmptyPolls(1);
  EXPECT_EQ(Log(), "\r\nError!\r\n");
}

TEST_F(EngineTest, DataRestartsTheCount) {
  Answer(RX_GET_POWER, "");  // an empty read counts as silence
  EmptyPolls(9);
  Poll("\r\n^GPWR:?\r\n");  // data, and the power answer is judged unreadable
  // No exclamation mark: this is the text for an unreadable answer. Silence would log "Get Power
  // Failed!", so the two causes can be told apart.
  ASSERT_EQ(Log(), "\r\nGet Power Failed\r\n");
  {
    ContextLock hold(ctx_.mutex);
    // Another waiting state gives the coming silence a text of its own, so the log shows which
    // event wrote which line.
    ctx_.rxState = RX_GET_BAND;
  }
  EmptyPolls(kPollsStillWaiting);
  EXPECT_EQ(State(), RX_GET_BAND);
  EmptyPolls(1);
  EXPECT_EQ(Log(), "\r\nGet Power Failed\r\n\r\nGet Frequency Failed.\r\n");
}

TEST_F(EngineTest, CountKeepsWhileThePortIsClosed) {
  EmptyPolls(7);
  {
    ContextLock hold(ctx_.mutex);
    ctx_.portOpen = false;
  }
  // More than a whole window, yet the count stays at 7: polls with the port closed neither add to
  // it nor clear it.
  EmptyPolls(30);
  EXPECT_EQ(engine_.silentPolls(), 7);
}

TEST_F(EngineTest, ANulOnlyReadIsDataNotSilence) {
  // Built by length, because the literal "\0" would convert to an empty string, which is silence.
  Answer(RX_GET_KEY, std::string(1, '\0'));
  EXPECT_EQ(engine_.silentPolls(), 0);
  // The judged answer's text ends in an exclamation mark, the silent one's does not. The state
  // below stays as well, so this judgement does not end the wait.
  EXPECT_EQ(Log(), "\r\nGet Encryption Code Failed!\r\n");
  EXPECT_EQ(State(), RX_GET_KEY);
}

}  // namespace
}  // namespace tolvane
