// A module that stops reading: each write waits until its time-out and gives up with what the
// module took. The engine does not learn of it (a write's failure is not reported); the
// request then meets silence and ends, or moves the chain on, as silence always does, and
// nothing waits longer than one write's time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "EngineFixture.h"
#include "PollClock.h"
#include "WaitUntil.h"
#include "protocol/LinkWorker.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;
using testing::WaitUntil;

// What the module does once the engine starts a request.
enum class Stall {
  BeforeTheRequest,      // "+++" itself times out
  AfterItsConfirmation,  // it confirms "+++", then reads nothing more
};

struct WriteTimeoutCase {
  const char* name;
  PendingOp op;
  bool readAll = false;
  Stall stall = Stall::AfterItsConfirmation;
  size_t room = 0;  // bytes the module takes of the first write that times out
  Strings sent;     // what reached the module
  size_t timedOut = 0;
  std::string log;
};

const WriteTimeoutCase kWriteTimeoutCases[] = {
    {.name = "EnterConfigOfAGet",
     .op = OP_GET_POWER,
     .stall = Stall::BeforeTheRequest,
     .sent = {},
     .timedOut = 1,
     .log = "\r\nError!\r\n"},
    {.name = "EnterConfigOfARead",
     .op = OP_READ_ALL,
     .readAll = true,
     .stall = Stall::BeforeTheRequest,
     .room = 2,
     .sent = {"++"},
     .timedOut = 1,
     .log = "\r\nGetting Parameters Failed!\r\n"},
    {.name = "GetCommand",
     .op = OP_GET_POWER,
     .sent = {"+++"},
     .timedOut = 1,
     .log = "\r\nGet Power Failed!\r\n"},
    {.name = "SetCommandCutShort",
     .op = OP_SET_POWER,
     .room = 3,
     .sent = {"+++", "AT^"},
     .timedOut = 1,
     .log = "\r\nSet Power Failed!\r\n"},
    // Silence moves the chain on after each read; every read's write times out in turn, and
    // the chain ends after the working mode without "ATE".
    {.name = "EveryReadOfTheChain",
     .op = OP_READ_ALL,
     .readAll = true,
     .sent = {"+++"},
     .timedOut = 8,
     .log = "\r\nGet VERSION Failed!\r\n"
            "\r\nGet Power Failed!\r\n"
            "\r\nGet Frequency Failed.\r\n"
            "\r\nGet Baudrate Failed\r\n"
            "\r\nGet Encryption Code Failed\r\n"
            "\r\nGet Bandwidth Failed\r\n"
            "\r\nGet Fixed Frequency Failed\r\n"
            "\r\nGet Working Mode Failed\r\n"},
};

class WriteTimeoutTest : public EngineTest,
                         public ::testing::WithParamInterface<WriteTimeoutCase> {
 protected:
  WriteTimeoutTest() {
    // A write that must wait gives up at once: its time-out is what the case is about, not
    // how long it lasts.
    port_->SetWriteTimeout(0ms);
  }
};

TEST_P(WriteTimeoutTest, EndsTheRequestAsSilenceDoes) {
  const WriteTimeoutCase& c = GetParam();
  Arrange({.readAll = c.readAll});
  {
    ContextLock hold(ctx_.mutex);
    ctx_.reqPower = 3;
  }
  if (c.stall == Stall::BeforeTheRequest) port_->StallModule(c.room);
  StartRequest(ctx_, c.op);
  if (c.stall == Stall::AfterItsConfirmation) {
    port_->StallModule(c.room);
    Poll("\r\nEnter Config Mode\r\n");
  }
  // Each silent step takes 16 empty polls; the chain has at most eight.
  for (int step = 0; step < 8 && State() != RX_IDLE; ++step) EmptyPolls(kSilenceLimit + 1);

  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(port_->writes(), c.sent);
  EXPECT_EQ(port_->timedOutWrites(), c.timedOut);
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_EQ(Pending(), OP_NONE);
  EXPECT_FALSE(ReadAll());
}

INSTANTIATE_TEST_SUITE_P(Writes, WriteTimeoutTest, ::testing::ValuesIn(kWriteTimeoutCases),
                         CaseName());

// The real worker thread, its writes waiting as long as the real line's unless a test ends
// the wait sooner. While its write waits it holds the context lock, so the UI thread's next
// request waits too, and goes out as soon as the write has given up. The new request replaces
// the stuck one, whose silence is never reported.
class StuckWriteTest : public FakeLinkTest {
 protected:
  void TearDown() override {
    port_->ExpireWaitingWrites();  // frees a worker a failed case left waiting
    worker_.Stop();
    FakeLinkTest::TearDown();
  }

  LinkWorker worker_{ctx_, dialog_};
};

TEST_F(StuckWriteTest, ARequestStartedMeanwhileGoesOutOnceTheWriteTimesOut) {
  port_->SetOnWrite([this](std::string_view command) {
    if (command == "+++") port_->QueueRead("\r\nEnter Config Mode\r\n");
    if (command == "AT^GPWR") port_->QueueRead("\r\n^GPWR:1\r\nOK\r\n");
  });
  worker_.Start();
  port_->StallModule(3);  // it takes "+++", then nothing: "AT^GCHN" waits
  StartRequest(ctx_, OP_GET_BAND);
  ASSERT_TRUE(WaitUntil([&] { return port_->waitingWrites() == 1; }));

  auto nextRequest = std::async(std::launch::async, [this] {
    StartRequest(ctx_, OP_GET_POWER);
  });
  // The worker holds the lock across its write: the request cannot go out yet.
  ASSERT_TRUE(PollClock().WaitPasses(3));
  EXPECT_EQ(port_->writes(), Strings{"+++"});

  port_->ExpireWaitingWrites();  // the worker's write gives up
  port_->ResumeModule();         // and the module reads again, in time for the next request
  ASSERT_EQ(nextRequest.wait_for(20s), std::future_status::ready) << "the request never went out";
  ASSERT_TRUE(WaitUntil([&] { return Log() == "\r\nGet Power Done!\r\n"; })) << Log();
  EXPECT_EQ(port_->timedOutWrites(), 1u);
  EXPECT_EQ(port_->writes(), (Strings{"+++", "+++", "AT^GPWR"}));
  EXPECT_EQ(dialog_.SelectedText(IDC_POWER), "Low");
}

// Nobody ends the write's wait here: it gives up by its own clock, and the worker then stops.
TEST_F(StuckWriteTest, StoppingTheWorkerWaitsOnlyForTheWriteToTimeOut) {
  port_->SetOnWrite([this](std::string_view command) {
    if (command == "+++") port_->QueueRead("\r\nEnter Config Mode\r\n");
  });
  worker_.Start();
  port_->StallModule(3);
  StartRequest(ctx_, OP_READ_ALL);
  ASSERT_TRUE(WaitUntil([&] { return port_->waitingWrites() == 1; }));

  auto stopping = std::async(std::launch::async, [this] { worker_.Stop(); });
  ASSERT_EQ(stopping.wait_for(20s), std::future_status::ready) << "the worker did not stop";
  EXPECT_FALSE(worker_.running());
  EXPECT_EQ(port_->timedOutWrites(), 1u);
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace tolvane
