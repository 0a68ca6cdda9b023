// Every command leaves with exactly its own bytes, built from the values stored when the
// module's confirmation arrives.
#include <functional>

#include "EngineFixture.h"
#include "model/ContextLock.h"

namespace tolvane {
namespace {

struct WireCase {
  const char* name;
  PendingOp op;
  std::function<void(LinkContext&)> values;
  std::string command;
  RxState next;
};
void PrintTo(const WireCase& c, std::ostream* os) {
  *os << c.name;
}

void NoValues(LinkContext&) {}

const WireCase kWireCases[] = {
    {"ReadAll", OP_READ_ALL, NoValues, "AT^GVER", RX_GET_VERSION},
    {"GetPower", OP_GET_POWER, NoValues, "AT^GPWR", RX_GET_POWER},
    {"GetBand", OP_GET_BAND, NoValues, "AT^GCHN", RX_GET_BAND},
    {"GetUartBaud", OP_GET_UART_BAUD, NoValues, "AT^GBR", RX_GET_UART_BAUD},
    {"GetKey", OP_GET_KEY, NoValues, "AT^GKEY", RX_GET_KEY},
    {"GetBandwidth", OP_GET_BANDWIDTH, NoValues, "AT^GBW", RX_GET_BANDWIDTH},
    {"GetHopping", OP_GET_HOPPING, NoValues, "AT^GFIX", RX_GET_HOPPING},
    {"GetWorkMode", OP_GET_WORK_MODE, NoValues, "AT^GSDMD", RX_GET_WORK_MODE},
    {"SetPower", OP_SET_POWER, [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqPower = 2; },
     "AT^SPWR=2", RX_SET_POWER},
    {"SetBand", OP_SET_BAND, [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqBand = 3; },
     "AT^SCHN=3", RX_SET_BAND},
    {"SetUartBaud", OP_SET_UART_BAUD,
     [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqUartBaud = 128000; }, "AT^SBR=128000",
     RX_SET_UART_BAUD},
    {"SetKeyCode", OP_SET_KEY,
     [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.keyText.Assign("123456"); }, "AT^SKEY=123456",
     RX_SET_KEY},
    {"SetKeyOff", OP_SET_KEY,
     [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.keyText.Assign("7958"); }, "AT^SKEY=7958",
     RX_SET_KEY},
    {"SetBandwidth3M", OP_SET_BANDWIDTH,
     [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqBandwidthIndex = 0; }, "AT^SBW=1",
     RX_SET_BANDWIDTH},
    {"SetBandwidth5M", OP_SET_BANDWIDTH,
     [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqBandwidthIndex = 1; }, "AT^SBW=2",
     RX_SET_BANDWIDTH},
    {"SetBandwidth10M", OP_SET_BANDWIDTH,
     [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqBandwidthIndex = 2; }, "AT^SBW=3",
     RX_SET_BANDWIDTH},
    {"SetBandwidth20M", OP_SET_BANDWIDTH,
     [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqBandwidthIndex = 3; }, "AT^SBW=5",
     RX_SET_BANDWIDTH},
    {"SetBandwidthOtherIndexIs20M", OP_SET_BANDWIDTH,
     [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqBandwidthIndex = 7; }, "AT^SBW=5",
     RX_SET_BANDWIDTH},
    {"SetFixedChannel", OP_SET_HOPPING,
     [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) {
       c.fixedMode = true;
       c.fixedFreqText.Assign("24415");
     },
     "AT^SFIX=1,24415", RX_SET_HOPPING},
    {"SetHopping", OP_SET_HOPPING,
     [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) {
       c.fixedMode = false;
       c.fixedFreqText.Assign("24415");
     },
     "AT^SFIX=0,0", RX_SET_HOPPING},
    {"SetWorkMode", OP_SET_WORK_MODE,
     [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqWorkMode = 3; }, "AT^SSMOD=3",
     RX_SET_WORK_MODE},
};

class CommandWire : public EngineTest, public ::testing::WithParamInterface<WireCase> {};

TEST_P(CommandWire, ConfirmedRequestSendsExactlyItsCommand) {
  const WireCase& c = GetParam();
  {
    ContextLock hold(ctx_.mutex);
    c.values(ctx_);
  }
  StartRequest(ctx_, c.op);
  EXPECT_EQ(Sent(), Strings{"+++"});
  EXPECT_EQ(State(), RX_AWAIT_CONFIG);
  EXPECT_EQ(Pending(), c.op);

  Poll("\r\nEnter Config Mode\r\n");

  EXPECT_EQ(Sent(), (Strings{"+++", c.command}));
  EXPECT_EQ(State(), c.next);
  EXPECT_EQ(Log(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandWire, ::testing::ValuesIn(kWireCases), CaseName());

TEST_F(EngineTest, CommandsCarryNoLineEndingOrTerminator) {
  StartRequest(ctx_, OP_GET_POWER);
  Poll("Enter Config Mode");
  const Strings sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].size(), 3u);
  EXPECT_EQ(sent[1].size(), 7u);
  EXPECT_EQ(sent[1], std::string("AT^GPWR", 7));
}

TEST_F(EngineTest, ValuesAreReadWhenTheConfirmationArrives) {
  {
    ContextLock hold(ctx_.mutex);
    ctx_.reqPower = 1;
    ctx_.fixedMode = true;
    ctx_.fixedFreqText.Assign("8160");
  }
  StartRequest(ctx_, OP_SET_POWER);
  {
    ContextLock hold(ctx_.mutex);
    ctx_.reqPower = 3;
  }
  Poll("Enter Config Mode");
  StartRequest(ctx_, OP_SET_HOPPING);
  {
    // The user picks "Hopping" before the module confirms.
    ContextLock hold(ctx_.mutex);
    ctx_.fixedMode = false;
  }
  Poll("ERROR");
  EXPECT_EQ(Sent(), (Strings{"+++", "AT^SPWR=3", "+++", "AT^SFIX=0,0"}));
}

TEST_F(EngineTest, StartRequestSkipsTheWriteOnAClosedPort) {
  {
    ContextLock hold(ctx_.mutex);
    ctx_.portOpen = false;
  }
  StartRequest(ctx_, OP_GET_BAND);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(State(), RX_AWAIT_CONFIG);
  EXPECT_EQ(Pending(), OP_GET_BAND);
}

TEST_F(EngineTest, NothingIsPolledOrCountedWhileNoPortIsOpen) {
  {
    ContextLock hold(ctx_.mutex);
    ctx_.portOpen = false;
    ctx_.rxState = RX_AWAIT_CONFIG;
  }
  port_->QueueRead("Enter Config Mode");
  EmptyPolls(40);
  EXPECT_EQ(port_->queuedReads(), 1u);
  EXPECT_EQ(engine_.silentPolls(), 0);
  EXPECT_EQ(State(), RX_AWAIT_CONFIG);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(refreshes_, 0);
}

}  // namespace
}  // namespace tolvane
