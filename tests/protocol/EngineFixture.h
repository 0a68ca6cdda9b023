#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FakeDialog.h"
#include "FakePort.h"
#include "LinkEngineAccess.h"
#include "NamedCase.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "protocol/LinkEngine.h"

namespace tolvane {

// What a case knows before the answer arrives.
struct ContextBefore {
  int band = 0;
  int bandwidthMHz = 0;
  bool compactModel = false;
  bool fixedMode = false;
  bool readAll = false;
  bool chainOk = false;
};

// A context with an open fake port, the fake dialog, and a count of refresh requests. Each
// test ends by checking that no control operation ran under the context lock or was misused.
class FakeLinkTest : public ::testing::Test {
 protected:
  FakeLinkTest() { ctx_.SetRefreshPoster([this] { ++refreshes_; }); }

  void TearDown() override {
    EXPECT_EQ(dialog_.lockViolations(), 0) << "a control operation ran under the context lock";
    EXPECT_TRUE(dialog_.misuses().empty()) << dialog_.misuses().front();
  }

  std::string Log() const { return ctx_.LogText(); }

  LinkContext ctx_;
  FakeDialog dialog_;
  FakePort* port_ = &FakePort::OpenIn(ctx_);
  std::atomic<int> refreshes_{0};
};

// The engine on a fake link, driven one poll at a time.
class EngineTest : public FakeLinkTest {
 protected:

  void Arrange(const ContextBefore& before) {
    {
      ContextLock hold(ctx_.mutex);
      ctx_.band = before.band;
      ctx_.bandwidthMHz = before.bandwidthMHz;
      ctx_.compactModel = before.compactModel;
      ctx_.fixedMode = before.fixedMode;
      ctx_.readAll = before.readAll;
    }
    LinkEngineAccess::SetChainOk(engine_, before.chainOk);
  }

  // The worker waits in `state`, its command already sent; `answer` arrives as one read and
  // nothing follows it.
  void Answer(RxState state, std::string_view answer) {
    {
      ContextLock hold(ctx_.mutex);
      ctx_.rxState = state;
      ctx_.pendingOp = OP_READ_ALL;
    }
    Arrive(answer);
  }

  // One poll that reads `bytes`.
  void Poll(std::string_view bytes) {
    port_->QueueRead(bytes);
    engine_.PollOnce();
  }

  // `bytes` arrive as one read and nothing follows them: text that stops inside a line is
  // judged at the next poll, which finds the line quiet.
  void Arrive(std::string_view bytes) {
    Poll(bytes);
    if (LinkEngineAccess::Holding(engine_)) engine_.PollOnce();
  }

  void EmptyPolls(int count) {
    for (int i = 0; i < count; ++i) engine_.PollOnce();
  }

  RxState State() const { return ctx_.RequestProgress().rxState; }
  PendingOp Pending() const { return ctx_.RequestProgress().pendingOp; }
  bool ReadAll() const { return ctx_.RequestProgress().readAll; }
  std::string CodeText() const {
    ContextLock hold(ctx_.mutex);
    return ctx_.codeText;
  }
  std::string FixedFreqSel() const {
    ContextLock hold(ctx_.mutex);
    return ctx_.fixedFreqSel;
  }
  std::vector<std::string> Sent() const { return port_->writes(); }

  LinkEngine engine_{ctx_, dialog_};
};

using Strings = std::vector<std::string>;

}  // namespace tolvane
