/*
 * Plays one dialog case: it performs the preparing steps, clicks the button under test and
 * compares the log, commands, warnings and fixed-frequency controls with the case. The log text
 * and command count taken before the click are the baseline. A case that expects a command waits
 * for its request to end; one that expects none proves it by starting a request of its own
 * afterwards.
 */
#include "DialogCaseRunner.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "DialogOnSimulator.h"
#include "PollPhase.h"
#include "ExchangeChecks.h"
#include "SimulatedModule.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "res/Resources.h"
#include "ui/CAssistantDlg.h"

namespace tolvane::testing {
namespace {

using cases::Act;
using cases::DialogCase;
using cases::Step;

SimulatorSetup SetupFor(cases::Module module) {
  SimulatorSetup setup;
  cases::ConfigureModule(module, setup.module, setup.faults);
  return setup;
}

// The widget's object name: the template's symbol for the identifier.
std::string NameOf(int id) {
  // A control with an empty symbol is passed over, so its id ends in the fallback text just as an
  // unknown one does.
  for (const ControlTemplate& control : MainDialogTemplate().controls) {
    if (control.id == id && !control.symbol.empty()) return std::string(control.symbol);
  }
  return "no control " + std::to_string(id);
}

// The window has to catch up as well as the worker, because RunDialogCase compares the shown log
// right after this.
bool RequestEnded(DialogOnSimulator& f) {
  return WaitUntil([&] {
    return WorkerAtRest(f.dialog()) && f.ctx().RequestProgress().pendingOp == OP_NONE &&
           WindowShowsWholeLog(f.dialog());
  });
}

// False when the step's wait ran out.
bool Perform(DialogOnSimulator& f, const Step& step) {
  switch (step.act) {
    case Act::Click:
      Click(f.dialog(), NameOf(step.id).c_str());
      return true;
    case Act::Select:
      Select(f.dialog(), NameOf(step.id).c_str(), step.index);
      return true;
    case Act::Type: {
      auto* edit = qobject_cast<QLineEdit*>(Child(f.dialog(), NameOf(step.id).c_str()));
      // Cleared first, so that the typed text replaces what stood there instead of adding to it.
      edit->clear();
      QTest::keyClicks(edit, QString::fromUtf8(step.text.data(), step.text.size()));
      return true;
    }
    case Act::Learn: {
      // Writes the context directly, with no command to the module; the braces of the case release
      // the lock before the next step.
      ContextLock hold(f.ctx().mutex);
      f.ctx().band = step.band;
      f.ctx().bandwidthMHz = step.bandwidthMHz;
      return true;
    }
    case Act::CompactModel: {
      ContextLock hold(f.ctx().mutex);
      f.ctx().compactModel = true;
      return true;
    }
    case Act::AwaitIdle:
      return RequestEnded(f);
  }
  return false;
}

QStringList Texts(const std::vector<std::string>& items) {
  QStringList texts;
  for (const std::string& item : items) texts << QString::fromStdString(item);
  return texts;
}

// Each expectation is optional, and one the case leaves unset is not compared.
void ExpectFixedControls(DialogOnSimulator& f, const DialogCase& c) {
  if (c.fixedItems) QCOMPARE(ItemTexts(f.dialog(), "IDC_FIXED_FREQ"), Texts(*c.fixedItems));
  if (c.fixedSelection)
    QCOMPARE(List(f.dialog(), "IDC_FIXED_FREQ")->currentIndex(), *c.fixedSelection);
  if (c.fixedChecked) QCOMPARE(f.dialog().ops().GetCheck(IDC_FIXED), *c.fixedChecked);
}

// The click under test started no request: the next request's commands are the first the
// module hears after it.
void ExpectNothingSentSince(DialogOnSimulator& f, size_t heard) {
  const LinkContext::Progress progress = f.ctx().RequestProgress();
  QCOMPARE(progress.rxState, RX_IDLE);
  QCOMPARE(progress.pendingOp, OP_NONE);
  Click(f.dialog(), "IDC_GET_POWER");
  // With 4 commands heard before the click, this waits for 6. A stray command from the click would
  // stand ahead of "+++" and fail the comparison below.
  QVERIFY(f.WaitForCommands(heard + 2));
  QCOMPARE(CommandsSince(f.sim(), heard), (std::vector<std::string>{"+++", "AT^GPWR"}));
}

// For a case timed against the poll period: waits for the moment of the period its click
// comes at. False when no poll came.
bool AwaitPollPhase(DialogOnSimulator& f, const DialogCase& c) {
  // A negative afterPollMs marks a case without timing, whose click comes at once.
  if (c.afterPollMs < 0) return true;
  const std::shared_ptr<cases::PollStarts> polls = cases::WatchPolls(f.ctx());
  return polls && polls->AwaitPhase(std::chrono::milliseconds(c.afterPollMs),
                                    std::chrono::seconds(20));
}

}  // namespace

void ExpectWarning(const WarningCatcher& catcher, CAssistantDlg& dialog, std::string_view text,
                   std::string_view caption) {
  // Has to come first: a failed comparison returns from here, so front() is reached only when
  // there is a box to look at.
  QCOMPARE(catcher.seen().size(), size_t{1});
  const WarningCatcher::Seen& seen = catcher.seen().front();
  QCOMPARE(seen.text, QString::fromUtf8(text.data(), text.size()));
  QCOMPARE(seen.caption, QString::fromUtf8(caption.data(), caption.size()));
  QCOMPARE(seen.icon, QMessageBox::Warning);
  QVERIFY(seen.modal);
  QCOMPARE(seen.owner, static_cast<QWidget*>(&dialog));
}

void RunDialogCase(const DialogCase& c) {
  DialogOnSimulator f(SetupFor(c.module));
  QVERIFY(f.Open());
  for (const Step& step : c.before) QVERIFY(Perform(f, step));
  // Boxes raised by the preparing steps are dropped, so that only those of the click count.
  f.warnings().clear();
  const std::string logBefore = LogText(f.dialog());
  const size_t heard = f.sim().commandsReceived().size();
  // Last before the click, since work done between the two would move the click away from its
  // moment in the poll period.
  QVERIFY(AwaitPollPhase(f, c));

  Click(f.dialog(), NameOf(c.button).c_str());

  if (!c.sent.empty()) {
    QVERIFY(f.WaitForShownLine(std::string(c.done), logBefore.size()));
    // The final line can be shown before the request is over, so its end is awaited before the
    // whole log is compared.
    QVERIFY(RequestEnded(f));
    QCOMPARE(Printable(LogText(f.dialog())), Printable(logBefore + std::string(c.done)));
    const std::vector<std::string> sent = CommandsSince(f.sim(), heard);
    // Keeps the indexing below in range. Only the first two commands are compared, so a request
    // may send more.
    QVERIFY(sent.size() >= 2);
    QCOMPARE(sent[0], std::string("+++"));
    QCOMPARE(sent[1], std::string(c.sent));
  }
  if (c.warning) {
    ExpectWarning(f.warnings(), f.dialog(), c.warning->text, c.warning->caption);
  } else {
    QVERIFY(f.warnings().seen().empty());
  }
  ExpectFixedControls(f, c);
  if (c.sent.empty()) {
    QCOMPARE(LogText(f.dialog()), logBefore + std::string(c.logged));
    // Comes last because it starts a request of its own; the log, warnings and controls have been
    // compared by then.
    ExpectNothingSentSince(f, heard);
  }
}

}  // namespace tolvane::testing
