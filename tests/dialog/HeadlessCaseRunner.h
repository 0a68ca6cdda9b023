#pragma once

#include <cstdint>
#include <string>

#include "DialogCases.h"

namespace tolvane {

class DialogCore;
class FakeDialog;
struct LinkContext;

// The shared dialog cases (tests/cases) on DialogCore over the dialog without a screen. A
// click goes to DialogCore::OnClick; an option button is checked first, and its partner
// unchecked, as a click on a screen does before the handler runs.
class HeadlessCaseRunner {
 public:
  HeadlessCaseRunner(LinkContext& ctx, FakeDialog& dialog, DialogCore& core)
      : ctx_(ctx), dialog_(dialog), core_(core) {}

  // False when the step is a wait that ran out.
  bool Perform(const cases::Step& step);
  void Click(int id);

  // Whatever the case expects of the click under test besides what it sent: its box (none
  // beyond `warningsBefore` when it expects none) and the fixed-frequency controls.
  void ExpectShown(const cases::DialogCase& c, size_t warningsBefore);
  // A click that sends nothing: the log gained only what the case logs, no request runs and
  // none was started since `requestsBefore`.
  void ExpectNothingStarted(const cases::DialogCase& c, const std::string& logBefore,
                            std::uint64_t requestsBefore);

  // For a case timed against the poll period: waits for the moment of the period its click
  // comes at. False when no poll came.
  bool AwaitPollPhase(const cases::DialogCase& c);

  std::uint64_t RequestsStarted() const;
  bool RequestEnded() const;
  // Waits (bounded) until the request under way has ended, then refreshes as the UI would.
  bool AwaitRequestEnd();

 private:
  LinkContext& ctx_;
  FakeDialog& dialog_;
  DialogCore& core_;
};

}  // namespace tolvane
