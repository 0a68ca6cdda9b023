// The real worker thread: it starts, polls, and stops and joins on request, also while a
// request is in flight. Waits are bounded so a fault fails the test instead of hanging it.
#include "protocol/LinkWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include "EngineFixture.h"
#include "PollClock.h"
#include "WaitUntil.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"

namespace tolvane {
namespace {

using testing::WaitUntil;

class LinkWorkerTest : public FakeLinkTest {
 protected:
  // Answers like a module: confirmation to "+++", a power reading to "AT^GPWR".
  void AnswerLikeAModule() {
    port_->SetOnWrite([this](std::string_view command) {
      if (command == "+++") port_->QueueRead("\r\nEnter Config Mode\r\n");
      if (command == "AT^GPWR") port_->QueueRead("\r\n^GPWR:3\r\nOK\r\n");
    });
  }
};

TEST_F(LinkWorkerTest, RunsARequestThenStopsAndJoins) {
  AnswerLikeAModule();
  LinkWorker worker(ctx_, dialog_);
  worker.Start();
  EXPECT_TRUE(worker.running());
  ASSERT_TRUE(WaitUntil([&] { return refreshes_ > 0; }));  // the first refresh

  StartRequest(ctx_, OP_GET_POWER);
  ASSERT_TRUE(WaitUntil([&] { return Log() == "\r\nGet Power Done!\r\n"; }));
  EXPECT_EQ(dialog_.SelectedText(IDC_POWER), "High");

  worker.Stop();
  EXPECT_FALSE(worker.running());
  worker.Stop();  // a second stop is harmless
  EXPECT_FALSE(worker.running());
}

TEST_F(LinkWorkerTest, StopsWhileARequestIsInFlight) {
  LinkWorker worker(ctx_, dialog_);
  worker.Start();
  StartRequest(ctx_, OP_READ_ALL);
  ASSERT_TRUE(WaitUntil([&] { return port_->writes().size() == 1; }));
  worker.Stop();
  EXPECT_FALSE(worker.running());
  ContextLock hold(ctx_.mutex);
  EXPECT_EQ(ctx_.rxState, RX_AWAIT_CONFIG);
}

TEST_F(LinkWorkerTest, KeepsPollingUntilSilenceIsDeclared) {
  LinkWorker worker(ctx_, dialog_);
  worker.Start();
  StartRequest(ctx_, OP_GET_BAND);
  ASSERT_TRUE(WaitUntil([&] { return Log() == "\r\nError!\r\n"; }));
  worker.Stop();
}

TEST_F(LinkWorkerTest, DestructionStopsARunningWorker) {
  {
    LinkWorker worker(ctx_, dialog_);
    worker.Start();
    ASSERT_TRUE(WaitUntil([&] { return refreshes_ > 0; }));
    ASSERT_TRUE(WaitUntil([&] { return port_->polls() >= 2; }));  // it was polling
  }
  const size_t pollsAtStop = port_->polls();
  const int refreshesAfterStop = refreshes_;
  port_->QueueRead("\r\nEnter Config Mode\r\n");
  StartRequest(ctx_, OP_GET_POWER);
  // A live worker would have taken the answer within a pass or two.
  ASSERT_TRUE(PollClock().WaitPasses(3));
  EXPECT_EQ(port_->polls(), pollsAtStop);  // nobody polls any more
  EXPECT_EQ(port_->queuedReads(), 1u);
  EXPECT_EQ(refreshes_, refreshesAfterStop);
}

TEST_F(LinkWorkerTest, TouchesNothingWhileNoPortIsOpen) {
  {
    ContextLock hold(ctx_.mutex);
    ctx_.portOpen = false;
  }
  port_->QueueRead("\r\nEnter Config Mode\r\n");
  LinkWorker worker(ctx_, dialog_);
  worker.Start();
  ASSERT_TRUE(WaitUntil([&] { return refreshes_ > 0; }));  // its loop has begun
  // A clock started after it has polled three times: this worker has had as many passes.
  ASSERT_TRUE(PollClock().WaitPasses(3));
  worker.Stop();
  EXPECT_EQ(port_->polls(), 0u);
  EXPECT_EQ(port_->queuedReads(), 1u);
  EXPECT_TRUE(port_->writes().empty());
  EXPECT_EQ(Log(), "");
}

TEST_F(LinkWorkerTest, CanBeStartedAgainAfterAStop) {
  AnswerLikeAModule();
  LinkWorker worker(ctx_, dialog_);
  worker.Start();
  worker.Stop();
  worker.Start();
  StartRequest(ctx_, OP_GET_POWER);
  EXPECT_TRUE(WaitUntil([&] { return Log() == "\r\nGet Power Done!\r\n"; }));
}

}  // namespace
}  // namespace tolvane
