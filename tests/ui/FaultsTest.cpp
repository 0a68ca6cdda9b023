// What a module or a cable can do wrong, against the real dialog and the module simulator:
// silence, a module still booting, junk and NUL bytes around answers, answers written in
// pieces or cut in two, echoed commands, a flood, and the line hanging up while a request or a
// read-all chain is under way. Each time the log reports the failure line the rules give for it and nothing
// else, the worker comes to rest, Close works, and once the module is back a reopened port
// reads every setting again. No warning box appears on the way.
#include <QTest>
#include <chrono>
#include <string>
#include <vector>

#include "CaseRows.h"
#include "DialogOnSimulator.h"
#include "ExchangeChecks.h"
#include "UiTestSupport.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"

using namespace tolvane;
using namespace tolvane::testing;
using std::chrono::milliseconds;

namespace {

// Long enough for the longest case: four silent read steps of a chain, 1.6 s each.
constexpr int kRequestTimeoutMs = 30000;

// How the module gets back to normal once the port is closed.
enum class Comeback {
  FaultsCleared,  // it stops misbehaving (done booting, talking again, ...)
  LineReturns,    // its adapter, pulled out, comes back by itself: a new line, the same COM number
  LineStaysDown,  // its adapter stays out until the test plugs it in again (restarts the simulator)
  Restarted,      // it is switched off and on, which also ends a flood still queued
};

struct Step {
  const char* button;
  std::string logged;  // exactly what the request adds to the log
};

// Faults from the second command on: the handshake passes and the fault meets the command's
// answer.
constexpr int kAfterHandshake = 2;

struct FaultCase {
  const char* name;
  SimFaults faults;
  std::vector<Step> steps;
  Comeback comeback = Comeback::FaultsCleared;
  std::string codeShown{};  // what the code field shows after the steps
};

const char* const kGetPower = "IDC_GET_POWER";
const char* const kRead = "IDC_READ";

const std::vector<FaultCase>& Cases() {
  static const std::vector<FaultCase> cases{
      {.name = "silent module, single request",
       .faults = {.silent = true},
       .steps = {{kGetPower, "\r\nError!\r\n"}}},
      {.name = "silent module, read-all",
       .faults = {.silent = true},
       .steps = {{kRead, "\r\nGetting Parameters Failed!\r\n"}}},
      {.name = "booting module",
       .faults = {.bootMs = 600000},
       .steps = {{kGetPower, "Device is booting, Please wait!\r\n"},
                 {kRead, "Device is booting, Please wait!\r\n"}}},
      {.name = "junk around every answer",
       .faults = {.junk = Around::Both},
       .steps = {{kRead, CompleteReadLog()}}},
      {.name = "NUL bytes after every answer",
       .faults = {.nul = Around::After},
       .steps = {{kRead, CompleteReadLog()}}},
      // Text is read up to its first NUL: an answer behind NULs reads as nothing at all.
      {.name = "NUL bytes ahead of every answer",
       .faults = {.nul = Around::Before},
       .steps = {{kGetPower, "Error!\r\n"}, {kRead, "Getting Parameters Failed!\r\n"}}},
      {.name = "junk and NUL bytes around every answer",
       .faults = {.junk = Around::Both, .nul = Around::Both},
       .steps = {{kGetPower, "Error!\r\n"}}},
      // An answer is judged once whole: pieces a few milliseconds apart make one answer.
      {.name = "confirmation in two pieces",
       .faults = {.chunks = 2},
       .steps = {{kGetPower, "\r\nGet Power Done!\r\n"}}},
      {.name = "power answer in three pieces",
       .faults = {.chunks = 3, .faultsFromCommand = kAfterHandshake},
       .steps = {{kGetPower, "\r\nGet Power Done!\r\n"}}},
      {.name = "every answer of a read-all in two pieces",
       .faults = {.chunks = 2},
       .steps = {{kRead, CompleteReadLog()}}},
      // The rest of a cut answer is held back until the next command: a poll finds the line
      // quiet in between and judges what came, which is no confirmation.
      {.name = "confirmation cut inside a line, the rest much later",
       .faults = {.split = Cut::Middle, .splitHeld = true},
       .steps = {{kGetPower, "Error!\r\n"}}},
      // A cut after a whole line: the power answer is judged on its first line, which holds
      // the value, while its "OK" waits in the module for the next command.
      {.name = "power answer cut after its first line, the rest much later",
       .faults = {.split = Cut::AfterFirstLine,
                  .splitHeld = true,
                  .faultsFromCommand = kAfterHandshake},
       .steps = {{kGetPower, "\r\nGet Power Done!\r\n"}}},
      // The band read keeps waiting after an unreadable first half; silence ends it.
      {.name = "band answer cut inside a line, the rest much later",
       .faults = {.split = Cut::Middle, .splitHeld = true, .faultsFromCommand = kAfterHandshake},
       .steps = {{"IDC_GET_BAND",
                  "\r\nGet Frequency Failed!\r\n\r\nGet Frequency Failed.\r\n"}}},
      // The first half holds one double quote: the code is unreadable, then silence.
      {.name = "key answer cut inside a line, the rest much later",
       .faults = {.split = Cut::Middle, .splitHeld = true, .faultsFromCommand = kAfterHandshake},
       .steps = {{"IDC_GET_CODE",
                  "\r\nGet Encryption Code Done!\r\n\r\nGet Encryption Code Failed\r\n"}},
       .codeShown = "Invalid"},
      {.name = "echoed commands",
       .faults = {.echo = true},
       .steps = {{kRead, CompleteReadLog()}}},
      // An echo (no line end) read on its own, the line quiet for many polls after it, is what
      // the handshake judges.
      {.name = "echoed command ahead of a slow answer",
       .faults = {.answerDelayMs = 1000, .echo = true},
       .steps = {{kGetPower, "Error!\r\n"}}},
      // The confirmation comes with the first of the flood; the power answer is buried behind
      // it, and so is the confirmation of the next request.
      {.name = "flood of 1 MB",
       .faults = {.floodBytes = size_t{1} << 20},
       .steps = {{kGetPower, "\r\nGet Power Failed\r\n"},
                 {kRead, "Getting Parameters Failed!\r\n"}},
       .comeback = Comeback::Restarted},
      {.name = "line hung up in the middle of a request",
       .faults = {.hangupOn = "AT^GPWR"},
       .steps = {{kGetPower, "\r\nGet Power Failed!\r\n"}},
       .comeback = Comeback::LineStaysDown},
      // Once the key read has gone out unanswered, every later step meets silence and the
      // chain ends after the working-mode step without "ATE".
      {.name = "line hung up in the middle of a read-all chain",
       .faults = {.hangupOn = "AT^GKEY", .returnAfterMs = 300},
       .steps = {{kRead,
                  "\r\nGet Version Done!\r\n\r\n\r\nGet Power Done!\r\n\r\nGet Frequency Done!\r\n"
                  "\r\nGet Baudrate Done!\r\n\r\nGet Encryption Code Failed\r\n"
                  "\r\nGet Bandwidth Failed\r\n\r\nGet Fixed Frequency Failed\r\n"
                  "\r\nGet Working Mode Failed\r\n"}},
       .comeback = Comeback::LineReturns},
  };
  return cases;
}

// A new line under the same COM number, with a module that behaves.
void Restart(ModuleSimulator& sim) {
  sim.Stop();
  sim.SetFaults({});
  QVERIFY2(sim.Start(), sim.lastError().c_str());
}

}  // namespace

class FaultsTest : public QObject {
  Q_OBJECT

 private slots:
  void theAssistantReportsTheFaultAndWorksAgainOnceTheModuleIsBack_data() {
    AddCaseRows(Cases());
  }
  void theAssistantReportsTheFaultAndWorksAgainOnceTheModuleIsBack() {
    const FaultCase& c = CurrentCase(Cases());
    SimulatorSetup setup;
    setup.faults = c.faults;
    DialogOnSimulator f(setup);
    ModuleSimulator& sim = f.sim();
    CAssistantDlg& dialog = f.dialog();
    QVERIFY(f.Open());

    std::string expected;
    for (const Step& step : c.steps) {
      expected += step.logged;
      Click(dialog, step.button);
      QVERIFY2(WaitUntil([&] { return LogText(dialog) == expected && WorkerAtRest(dialog); },
                         kRequestTimeoutMs),
               ("log: " + Printable(LogText(dialog))).c_str());
    }
    // The rest of the module's bytes (the second half of a cut answer, a late answer after an
    // echo, a flood) reach the worker, which must not misread them.
    QVERIFY(f.WaitUntilWorkerHasReadTheModule());
    QCOMPARE(Printable(LogText(dialog)), Printable(expected));
    QVERIFY(WorkerAtRest(dialog));
    if (!c.codeShown.empty()) {
      QVERIFY(WaitUntil([&] { return dialog.ops().GetWindowText(IDC_CODE) == c.codeShown; }));
    }

    // Close, also on a line that has gone (the adapter pulled: whatever comes back later is
    // a new line).
    const bool lineGone =
        c.comeback == Comeback::LineReturns || c.comeback == Comeback::LineStaysDown;
    const size_t heardBeforeClose = sim.commandsReceived().size();
    Click(dialog, "IDC_CLOSE");
    QVERIFY(ShowsClosedPort(dialog));
    if (!lineGone) {
      // The module hears "ATE"; its answer, and whatever else it still had to say, goes to a
      // port nobody holds.
      QVERIFY(sim.WaitForCommands(heardBeforeClose + 1, milliseconds(5000)));
      QCOMPARE(sim.commandsReceived().back(), std::string("ATE"));
      QVERIFY(sim.WaitForOutputSettled(milliseconds(kRequestTimeoutMs)));
    }

    switch (c.comeback) {
      case Comeback::FaultsCleared:
        sim.SetFaults({});
        break;
      case Comeback::LineReturns:
        QCOMPARE(sim.hangups(), 1);
        QVERIFY(sim.WaitForLine(true, milliseconds(10000)));
        break;
      case Comeback::LineStaysDown:
        QCOMPARE(sim.hangups(), 1);
        // While the adapter is out the port cannot be opened, like any port that is gone.
        QVERIFY(!f.Open());
        QCOMPARE(f.warnings().seen().size(), size_t{1});
        QCOMPARE(f.warnings().seen()[0].text, QStringLiteral("Open com port fail!"));
        QVERIFY(ShowsClosedPort(dialog));
        f.warnings().clear();
        Restart(sim);
        break;
      case Comeback::Restarted:
        Restart(sim);
        break;
    }
    if (QTest::currentTestFailed()) return;

    QVERIFY(f.Open());
    std::string problem;
    QVERIFY2(CompleteReadWorks(dialog, sim, problem), problem.c_str());
    QVERIFY(f.warnings().seen().empty());
  }
};

QTEST_MAIN(FaultsTest)
#include "FaultsTest.moc"
