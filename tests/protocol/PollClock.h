#pragma once

#include <cstddef>

#include "FakeDialog.h"
#include "FakePort.h"
#include "WaitUntil.h"
#include "model/LinkContext.h"
#include "protocol/LinkWorker.h"

namespace tolvane {

// A worker of its own on an open, silent fake port, used as a clock: once it has polled n
// times, any worker started before it has had about n passes of its loop too. Tests that
// assert a worker did nothing wait on this instead of a fixed sleep, so that they cannot
// pass before the worker under test has run at all.
class PollClock {
 public:
  // Starts the clock and waits (bounded) until its worker has polled `passes` times.
  bool WaitPasses(size_t passes) {
    worker_.Start();
    const bool passed = testing::WaitUntil([this, passes] { return port_->polls() >= passes; });
    worker_.Stop();
    return passed;
  }

 private:
  LinkContext ctx_;
  FakeDialog dialog_;
  FakePort* port_ = &FakePort::OpenIn(ctx_);
  LinkWorker worker_{ctx_, dialog_};
};

}  // namespace tolvane
