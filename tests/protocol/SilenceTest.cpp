// Silence: after 16 empty polls each waiting state gets its own line and way on; every new
// request gets the whole window.
#include "EngineFixture.h"
#include "model/ContextLock.h"

namespace tolvane {
namespace {

struct SilenceCase {
  const char* name;
  RxState state;
  bool readAll;
  std::string log;
  RxState after;
  Strings sent;
  bool readAllAfter;
};
void PrintTo(const SilenceCase& c, std::ostream* os) {
  *os << c.name;
}

const SilenceCase kSilenceCases[] = {
    {"AwaitConfig", RX_AWAIT_CONFIG, false, "\r\nError!\r\n", RX_IDLE, {}, false},
    {"AwaitConfigInAChain",
     RX_AWAIT_CONFIG,
     true,
     "\r\nGetting Parameters Failed!\r\n",
     RX_IDLE,
     {},
     false},
    {"SetPower", RX_SET_POWER, false, "\r\nSet Power Failed!\r\n", RX_IDLE, {}, false},
    {"SetBand", RX_SET_BAND, false, "\r\nSet Frequency Failed!\r\n", RX_IDLE, {}, false},
    {"SetUartBaud", RX_SET_UART_BAUD, false, "\r\nSet Baudrate Failed!\r\n", RX_IDLE, {}, false},
    {"SetKey", RX_SET_KEY, false, "\r\nSet Encryption Code Failed!\r\n", RX_IDLE, {}, false},
    {"SetBandwidth", RX_SET_BANDWIDTH, false, "\r\nSet Bandwidth Failed!\r\n", RX_IDLE, {}, false},
    {"SetHopping",
     RX_SET_HOPPING,
     false,
     "\r\nSet Fixed Frequency Failed!\r\n",
     RX_IDLE,
     {},
     false},
    {"SetWorkMode",
     RX_SET_WORK_MODE,
     false,
     "\r\nSet Working Mode Failed!\r\n",
     RX_IDLE,
     {},
     false},
    {"GetVersion", RX_GET_VERSION, false, "\r\nGet VERSION Failed!\r\n", RX_IDLE, {}, false},
    {"GetVersionInAChain",
     RX_GET_VERSION,
     true,
     "\r\nGet VERSION Failed!\r\n",
     RX_GET_POWER,
     {"AT^GPWR"},
     true},
    {"GetPower", RX_GET_POWER, false, "\r\nGet Power Failed!\r\n", RX_IDLE, {}, false},
    {"GetPowerInAChain",
     RX_GET_POWER,
     true,
     "\r\nGet Power Failed!\r\n",
     RX_GET_BAND,
     {"AT^GCHN"},
     true},
    {"GetBand", RX_GET_BAND, false, "\r\nGet Frequency Failed.\r\n", RX_IDLE, {}, false},
    {"GetBandInAChain",
     RX_GET_BAND,
     true,
     "\r\nGet Frequency Failed.\r\n",
     RX_GET_UART_BAUD,
     {"AT^GBR"},
     true},
    {"GetUartBaud", RX_GET_UART_BAUD, false, "\r\nGet Baudrate Failed\r\n", RX_IDLE, {}, false},
    {"GetUartBaudInAChain",
     RX_GET_UART_BAUD,
     true,
     "\r\nGet Baudrate Failed\r\n",
     RX_GET_KEY,
     {"AT^GKEY"},
     true},
    {"GetKey", RX_GET_KEY, false, "\r\nGet Encryption Code Failed\r\n", RX_IDLE, {}, false},
    {"GetKeyInAChain",
     RX_GET_KEY,
     true,
     "\r\nGet Encryption Code Failed\r\n",
     RX_GET_BANDWIDTH,
     {"AT^GBW"},
     true},
    {"GetBandwidth", RX_GET_BANDWIDTH, false, "\r\nGet Bandwidth Failed\r\n", RX_IDLE, {}, false},
    {"GetBandwidthInAChain",
     RX_GET_BANDWIDTH,
     true,
     "\r\nGet Bandwidth Failed\r\n",
     RX_GET_HOPPING,
     {"AT^GFIX"},
     true},
    {"GetHopping", RX_GET_HOPPING, false, "\r\nGet Fixed Frequency Failed\r\n", RX_IDLE, {}, false},
    {"GetHoppingInAChain",
     RX_GET_HOPPING,
     true,
     "\r\nGet Fixed Frequency Failed\r\n",
     RX_GET_WORK_MODE,
     {"AT^GSDMD"},
     true},
    {"GetWorkMode", RX_GET_WORK_MODE, false, "\r\nGet Working Mode Failed\r\n", RX_IDLE, {}, false},
    {"GetWorkModeEndsAChainWithoutExit",
     RX_GET_WORK_MODE,
     true,
     "\r\nGet Working Mode Failed\r\n",
     RX_IDLE,
     {},
     false},
    {"AwaitExitKeepsWaiting", RX_AWAIT_EXIT, false, "", RX_AWAIT_EXIT, {}, false},
    {"Idle", RX_IDLE, true, "", RX_IDLE, {}, true},
};

class Silence : public EngineTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(Silence, SixteenEmptyPollsApplyTheStatesRule) {
  const SilenceCase& c = GetParam();
  Arrange({.readAll = c.readAll});
  {
    ContextLock hold(ctx_.mutex);
    ctx_.rxState = c.state;
    ctx_.pendingOp = OP_READ_ALL;
  }
  EmptyPolls(kSilenceLimit);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(State(), c.state);
  EXPECT_EQ(engine_.silentPolls(), kSilenceLimit);

  EmptyPolls(1);

  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), c.after);
  EXPECT_EQ(Sent(), c.sent);
  EXPECT_EQ(ReadAll(), c.readAllAfter);
  EXPECT_EQ(engine_.silentPolls(), 0);
  if (c.after == RX_IDLE && c.state != RX_IDLE) {
    EXPECT_EQ(Pending(), OP_NONE);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryState, Silence, ::testing::ValuesIn(kSilenceCases), CaseName());

TEST_F(EngineTest, EveryRequestGetsTheWholeSilenceWindow) {
  EmptyPolls(kSilenceLimit);  // counted while idle
  ASSERT_EQ(engine_.silentPolls(), kSilenceLimit);

  StartRequest(ctx_, OP_GET_POWER);
  EmptyPolls(kSilenceLimit);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(State(), RX_AWAIT_CONFIG);

  EmptyPolls(1);
  EXPECT_EQ(Log(), "\r\nError!\r\n");
}

TEST_F(EngineTest, ANewRequestWhileWaitingRestartsTheWindow) {
  StartRequest(ctx_, OP_GET_POWER);
  EmptyPolls(10);
  StartRequest(ctx_, OP_GET_BAND);
  EmptyPolls(kSilenceLimit);
  EXPECT_EQ(Log(), "");
  EmptyPolls(1);
  EXPECT_EQ(Log(), "\r\nError!\r\n");
}

TEST_F(EngineTest, DataRestartsTheCount) {
  Answer(RX_GET_POWER, "");  // an empty read counts as silence
  EmptyPolls(9);
  Poll("\r\n");  // data, and the power answer is judged unreadable
  ASSERT_EQ(Log(), "\r\nGet Power Failed\r\n");
  {
    ContextLock hold(ctx_.mutex);
    ctx_.rxState = RX_GET_BAND;
  }
  EmptyPolls(kSilenceLimit);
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
  EmptyPolls(30);
  EXPECT_EQ(engine_.silentPolls(), 7);
}

TEST_F(EngineTest, ANulOnlyReadIsDataNotSilence) {
  Answer(RX_GET_KEY, std::string(1, '\0'));
  EXPECT_EQ(engine_.silentPolls(), 0);
  EXPECT_EQ(Log(), "\r\nGet Encryption Code Failed!\r\n");
  EXPECT_EQ(State(), RX_GET_KEY);
}

}  // namespace
}  // namespace tolvane
