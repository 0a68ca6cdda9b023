/*
 * Plays scripted steps and clicks on a DialogCore and compares the outcome with what a case
 * expects. Control changes go to the fake dialog, clicks to the core, and learnt values straight
 * into the context under its lock. The checks compare against a warning count, log text and
 * request serial, so a test must note these after the preparing steps and before the click under
 * test. Waiting for a request watches the context's progress, then refreshes the log window
 * through the core.
 */
#include "HeadlessCaseRunner.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "FakeDialog.h"
#include "PollPhase.h"
#include "WaitUntil.h"
#include "dialog/DialogCore.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"

namespace tolvane {
namespace {

using cases::Act;

// The dialog's pairs of option buttons: checking one unchecks the other.
constexpr std::array<std::pair<int, int>, 3> kOptionPairs{{
    {IDC_HOPPING, IDC_FIXED},
    {IDC_ENC_DISABLE, IDC_ENC_ENABLE},
    {IDC_P2P, IDC_REPEATER},
}};

}  // namespace

void HeadlessCaseRunner::Click(int id) {
  for (const auto& [first, second] : kOptionPairs) {
    // A plain button matches no pair and changes no check. Clicking IDC_FIXED unchecks IDC_HOPPING
    // and checks IDC_FIXED, so the handler already sees the new choice.
    if (id != first && id != second) continue;
    dialog_.SetCheck(first, id == first);
    dialog_.SetCheck(second, id == second);
  }
  EXPECT_TRUE(core_.OnClick(id)) << "no handler for " << id;
}

bool HeadlessCaseRunner::Perform(const cases::Step& step) {
  switch (step.act) {
    case Act::Click:
      Click(step.id);
      return true;
    case Act::Select:
      dialog_.SetCurSel(step.id, step.index);
      return true;
    case Act::Type:
      dialog_.SetWindowText(step.id, step.text);
      return true;
    case Act::Learn: {
      // The braces end the lock with this step; the steps that reach the dialog or the core run
      // without it.
      ContextLock hold(ctx_.mutex);
      ctx_.band = step.band;
      ctx_.bandwidthMHz = step.bandwidthMHz;
      return true;
    }
    case Act::CompactModel: {
      ContextLock hold(ctx_.mutex);
      ctx_.compactModel = true;
      return true;
    }
    case Act::AwaitIdle:
      return AwaitRequestEnd();
  }
  return false;
}

void HeadlessCaseRunner::ExpectShown(const cases::DialogCase& c, size_t warningsBefore) {
  const std::vector<WarningBox> warnings = dialog_.warnings();
  // A wrong count leaves the function here, so back() below is never called on an empty list.
  ASSERT_EQ(warnings.size(), warningsBefore + (c.warning ? 1 : 0));
  if (c.warning) {
    EXPECT_EQ(warnings.back(),
              (WarningBox{std::string(c.warning->text), std::string(c.warning->caption)}));
  }
  if (c.fixedItems) {
    EXPECT_EQ(dialog_.Control(IDC_FIXED_FREQ).items, *c.fixedItems);
  }
  if (c.fixedSelection) {
    EXPECT_EQ(dialog_.GetCurSel(IDC_FIXED_FREQ), *c.fixedSelection);
  }
  if (c.fixedChecked) {
    EXPECT_EQ(dialog_.GetCheck(IDC_FIXED), *c.fixedChecked);
  }
}

void HeadlessCaseRunner::ExpectNothingStarted(const cases::DialogCase& c,
                                              const std::string& logBefore,
                                              std::uint64_t requestsBefore) {
  EXPECT_EQ(ctx_.LogText(), logBefore + std::string(c.logged));
  EXPECT_TRUE(RequestEnded());
  // A request that started and already ended would pass the check above; the serial still gives it
  // away.
  EXPECT_EQ(RequestsStarted(), requestsBefore);
}

bool HeadlessCaseRunner::AwaitPollPhase(const cases::DialogCase& c) {
  // A negative afterPollMs marks a case that is not timed, so its click may come at once.
  if (c.afterPollMs < 0) return true;
  const std::shared_ptr<cases::PollStarts> polls = cases::WatchPolls(ctx_);
  return polls && polls->AwaitPhase(std::chrono::milliseconds(c.afterPollMs), testing::kPatience);
}

std::uint64_t HeadlessCaseRunner::RequestsStarted() const {
  ContextLock hold(ctx_.mutex);
  return ctx_.requestSerial;
}

bool HeadlessCaseRunner::AwaitRequestEnd() {
  if (!testing::WaitUntil([this] { return RequestEnded(); })) return false;
  // The refresh the worker posted on the way, delivered as the UI thread would.
  core_.OnLogRefresh();
  return true;
}

bool HeadlessCaseRunner::RequestEnded() const {
  const LinkContext::Progress progress = ctx_.RequestProgress();
  return progress.rxState == RX_IDLE && progress.pendingOp == OP_NONE && !progress.readAll;
}

}  // namespace tolvane
