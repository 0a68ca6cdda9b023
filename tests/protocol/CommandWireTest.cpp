// Every command leaves with exactly its own bytes, built from the values stored when the
// module's confirmation arrives.
#include <functional>

#include "EngineFixture.h"
#include "model/ContextLock.h"

namespace tolvane {
namespace {

// Default for rows that need no stored values. An empty std::function would throw when the test
// calls it.
void NoValues(LinkContext&) {}

// One request and what it must put on the wire: values fills the context first, command is the
// exact text expected after the confirmation, and next is the receive state that waits for its
// answer.
struct WireCase {
  const char* name;
  PendingOp op;
  // Called with the context's mutex held, which the lambdas in the table declare as their
  // requirement.
  std::function<void(LinkContext&)> values = NoValues;
  std::string command;
  RxState next;
};

// Bandwidth rows hold a list index, not a wire code: 0, 1, 2 and 3 are sent as 1, 2, 3 and 5, and
// the out-of-range index 7 is sent as 5 too. ReadAll expects only AT^GVER, the first command it
// sends.
const WireCase kWireCases[] = {
    {.name = "ReadAll", .op = OP_READ_ALL, .command = "AT^GVER", .next = RX_GET_VERSION},
    {.name = "GetPower", .op = OP_GET_POWER, .command = "AT^GPWR", .next = RX_GET_POWER},
    {.name = "GetBand", .op = OP_GET_BAND, .command = "AT^GCHN", .next = RX_GET_BAND},
    {.name = "GetUartBaud", .op = OP_GET_UART_BAUD, .command = "AT^GBR", .next = RX_GET_UART_BAUD},
    {.name = "GetKey", .op = OP_GET_KEY, .command = "AT^GKEY", .next = RX_GET_KEY},
    {.name = "GetBandwidth", .op = OP_GET_BANDWIDTH, .command = "AT^GBW", .next = RX_GET_BANDWIDTH},
    {.name = "GetHopping", .op = OP_GET_HOPPING, .command = "AT^GFIX", .next = RX_GET_HOPPING},
    {.name = "GetWorkMode",
     .op = OP_GET_WORK_MODE,
     .command = "AT^GSDMD",
     .next = RX_GET_WORK_MODE},
    {.name = "SetPower",
     .op = OP_SET_POWER,
     .values = [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqPower = 2; },
     .command = "AT^SPWR=2",
     .next = RX_SET_POWER},
    {.name = "SetBand",
     .op = OP_SET_BAND,
     .values = [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqBand = 3; },
     .command = "AT^SCHN=3",
     .next = RX_SET_BAND},
    {.name = "SetUartBaud",
     .op = OP_SET_UART_BAUD,
     .values = [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqUartBaud = 128000; },
     .command = "AT^SBR=128000",
     .next = RX_SET_UART_BAUD},
    {.name = "SetKeyCode",
     .op = OP_SET_KEY,
     .values = [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.keyText.Assign("123456"); },
     .command = "AT^SKEY=123456",
     .next = RX_SET_KEY},
    {.name = "SetKeyOff",
     .op = OP_SET_KEY,
     .values = [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.keyText.Assign("7958"); },
     .command = "AT^SKEY=7958",
     .next = RX_SET_KEY},
    {.name = "SetBandwidth3M",
     .op = OP_SET_BANDWIDTH,
     .values = [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqBandwidthIndex = 0; },
     .command = "AT^SBW=1",
     .next = RX_SET_BANDWIDTH},
    {.name = "SetBandwidth5M",
     .op = OP_SET_BANDWIDTH,
     .values = [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqBandwidthIndex = 1; },
     .command = "AT^SBW=2",
     .next = RX_SET_BANDWIDTH},
    {.name = "SetBandwidth10M",
     .op = OP_SET_BANDWIDTH,
     .values = [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqBandwidthIndex = 2; },
     .command = "AT^SBW=3",
     .next = RX_SET_BANDWIDTH},
    {.name = "SetBandwidth20M",
     .op = OP_SET_BANDWIDTH,
     .values = [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqBandwidthIndex = 3; },
     .command = "AT^SBW=5",
     .next = RX_SET_BANDWIDTH},
    {.name = "SetBandwidthOtherIndexIs20M",
     .op = OP_SET_BANDWIDTH,
     .values = [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqBandwidthIndex = 7; },
     .command = "AT^SBW=5",
     .next = RX_SET_BANDWIDTH},
    {.name = "SetFixedChannel",
     .op = OP_SET_HOPPING,
     .values =
         [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) {
           c.fixedMode = true;
           // Stored as text and copied into the command behind the mode digit: "1,24415".
           c.fixedFreqText.Assign("24415");
         },
     .command = "AT^SFIX=1,24415",
     .next = RX_SET_HOPPING},
    {.name = "SetHopping",
     .op = OP_SET_HOPPING,
     .values =
         [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) {
           c.fixedMode = false;
           // Left filled on purpose: with fixed mode off the stored frequency must not leak into
           // the command, which carries "0,0".
           c.fixedFreqText.Assign("24415");
         },
     .command = "AT^SFIX=0,0",
     .next = RX_SET_HOPPING},
    {.name = "SetWorkMode",
     .op = OP_SET_WORK_MODE,
     .values = [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqWorkMode = 3; },
     .command = "AT^SSMOD=3",
     .next = RX_SET_WORK_MODE},
};

class CommandWire : public EngineTest, public ::testing::WithParamInterface<WireCase> {};

// Follows a request through both steps. StartRequest sends only "+++" and remembers the operation;
// the poll that reads the confirmation sends the real command and moves to the state for its
// answer.
TEST_P(CommandWire, ConfirmedRequestSendsExactlyItsCommand) {
  const WireCase& c = GetParam();
  {
    // The block ends the lock before StartRequest is called.
    ContextLock hold(ctx_.mutex);
    c.values(ctx_);
  }
  StartRequest(ctx_, c.op);
  EXPECT_EQ(Sent(), Strings{"+++"});
  EXPECT_EQ(State(), RX_AWAIT_CONFIG);
  EXPECT_EQ(Pending(), c.op);

  Poll("\r\nEnter Config Mode\r\n");

  // Compares the whole list of writes, so a repeated or additional command fails as well.
  EXPECT_EQ(Sent(), (Strings{"+++", c.command}));
  EXPECT_EQ(State(), c.next);
  EXPECT_EQ(Log(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandWire, ::testing::ValuesIn(kWireCases), CaseName());

// Sizes are checked as well as text: 3 bytes for "+++" and 7 for "AT^GPWR" leave no room for a
// carriage return, line feed or closing zero byte.
TEST_F(EngineTest, CommandsCarryNoLineEndingOrTerminator) {
  StartRequest(ctx_, OP_GET_POWER);
  Arrive("Enter Config Mode");
  const Strings sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].size(), 3u);
  EXPECT_EQ(sent[1].size(), 7u);
  EXPECT_EQ(sent[1], std::string("AT^GPWR", 7));
}

// Changes the stored values between the request and its confirmation. Power goes from 1 to 3 while
// "+++" is unanswered, and the command carries 3.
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
  Arrive("Enter Config Mode");
  // A new request starts with "+++" again, even though the power command has had no answer yet.
  StartRequest(ctx_, OP_SET_HOPPING);
  {
    // The user picks "Hopping" before the module confirms.
    ContextLock hold(ctx_.mutex);
    // The text "8160" stays in the context, yet the command becomes AT^SFIX=0,0 because the mode
    // is read only now.
    ctx_.fixedMode = false;
  }
  // ERROR in reply to "+++" also releases the command. The simulator gives that answer when it is
  // already in configuration mode.
  Arrive("ERROR");
  EXPECT_EQ(Sent(), (Strings{"+++", "AT^SPWR=3", "+++", "AT^SFIX=0,0"}));
}

// Only the write is skipped on a closed port: the state and the pending operation are set just as
// on an open one.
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
    // Set directly to put the engine in a waiting state, where silent polls would otherwise be
    // counted.
    ctx_.rxState = RX_AWAIT_CONFIG;
  }
  port_->QueueRead("Enter Config Mode");
  EmptyPolls(40);
  // The queued confirmation is still there after 40 polls, so the port was not read at all.
  EXPECT_EQ(port_->queuedReads(), 1u);
  // Without a port the silence count stays at zero, so time spent closed does not count against
  // the module.
  EXPECT_EQ(engine_.silentPolls(), 0);
  EXPECT_EQ(State(), RX_AWAIT_CONFIG);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(refreshes_, 0);
}

}  // namespace
}  // namespace tolvane
