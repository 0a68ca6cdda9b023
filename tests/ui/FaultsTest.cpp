// What a module or a cable can do wrong, against the real dialog and the module simulator:
// silence, a module still booting, junk and NUL bytes around answers, answers cut in two,
// echoed commands, a flood, and the line hanging up while a request or a read-all chain is
// under way. Each time the log reports the failure line the rules give for it and nothing
// else, the worker comes to rest, Close works, and once the module is back a reopened port
// reads every setting again. No warning box appears on the way.
#include <QTest>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
// After the worker has come to rest, how long the rest of the module's bytes (the second half
// of a cut answer, a late answer after an echo, a flood) have to arrive and be misread.
constexpr int kSettleMs = 1000;

enum class Request { GetPower, GetBand, GetCode, Read };

const char* ButtonFor(Request request) {
  switch (request) {
    case Request::GetPower:
      return "IDC_GET_POWER";
    case Request::GetBand:
      return "IDC_GET_BAND";
    case Request::GetCode:
      return "IDC_GET_CODE";
    case Request::Read:
      return "IDC_READ";
  }
  return "";
}

// How the module gets back to normal once the port is closed.
enum class Comeback {
  FaultsCleared,  // it stops misbehaving (done booting, talking again, ...)
  LineReturns,    // its adapter, pulled out, comes back by itself: a new line, the same COM number
  LineStaysDown,  // its adapter stays out until the test plugs it in again (restarts the simulator)
  Restarted,      // it is switched off and on, which also ends a flood still queued
};

struct Step {
  Request request;
  std::string logged;  // exactly what the request adds to the log
};

struct FaultCase {
  const char* name;
  SimFaults faults;
  // The fault starts only once the module has heard the first "+++" (whose confirmation comes
  // late, so that the fault is surely on before the command arrives): the handshake passes and
  // the fault meets the command's answer.
  bool afterHandshake = false;
  std::vector<Step> steps;
  Comeback comeback = Comeback::FaultsCleared;
  std::string codeShown;  // what the code field shows after the steps
};

SimFaults Faults(const std::function<void(SimFaults&)>& set) {
  SimFaults faults;
  set(faults);
  return faults;
}

FaultCase Case(const char* name, SimFaults faults, std::vector<Step> steps,
               bool afterHandshake = false, Comeback comeback = Comeback::FaultsCleared,
               std::string codeShown = "") {
  return {name,     std::move(faults),   afterHandshake, std::move(steps),
          comeback, std::move(codeShown)};
}

const std::vector<FaultCase>& Cases() {
  const SimFaults split = Faults([](SimFaults& f) { f.split = true; });
  static const std::vector<FaultCase> cases{
      Case("silent module, single request", Faults([](SimFaults& f) { f.silent = true; }),
           {{Request::GetPower, "\r\nError!\r\n"}}),
      Case("silent module, read-all", Faults([](SimFaults& f) { f.silent = true; }),
           {{Request::Read, "\r\nGetting Parameters Failed!\r\n"}}),
      Case("booting module", Faults([](SimFaults& f) { f.bootMs = 600000; }),
           {{Request::GetPower, "Device is booting, Please wait!\r\n"},
            {Request::Read, "Device is booting, Please wait!\r\n"}}),
      Case("junk around every answer", Faults([](SimFaults& f) { f.junk = Around::Both; }),
           {{Request::Read, CompleteReadLog()}}),
      Case("NUL bytes after every answer", Faults([](SimFaults& f) { f.nul = Around::After; }),
           {{Request::Read, CompleteReadLog()}}),
      // Text is read up to its first NUL: an answer behind NULs reads as nothing at all.
      Case("NUL bytes ahead of every answer", Faults([](SimFaults& f) { f.nul = Around::Before; }),
           {{Request::GetPower, "Error!\r\n"}, {Request::Read, "Getting Parameters Failed!\r\n"}}),
      Case("junk and NUL bytes around every answer", Faults([](SimFaults& f) {
             f.junk = Around::Both;
             f.nul = Around::Both;
           }),
           {{Request::GetPower, "Error!\r\n"}}),
      // Each read is judged on its own: half a confirmation is no confirmation.
      Case("confirmation cut in two", split, {{Request::GetPower, "Error!\r\n"}}),
      // The power handler ends the request on the first half; the second is dropped.
      Case("power answer cut in two", split, {{Request::GetPower, "\r\nGet Power Failed\r\n"}},
           true),
      // The band read keeps waiting after an unreadable answer: both halves are judged, then
      // silence ends it.
      Case("band answer cut in two", split,
           {{Request::GetBand,
             "\r\nGet Frequency Failed!\r\n\r\nGet Frequency Failed!\r\n"
             "\r\nGet Frequency Failed.\r\n"}},
           true),
      // Each half holds one double quote: the code is unreadable twice, then silence.
      Case("key answer cut in two", split,
           {{Request::GetCode,
             "\r\nGet Encryption Code Done!\r\n\r\nGet Encryption Code Done!\r\n"
             "\r\nGet Encryption Code Failed\r\n"}},
           true, Comeback::FaultsCleared, "Invalid"),
      Case("echoed commands", Faults([](SimFaults& f) { f.echo = true; }),
           {{Request::Read, CompleteReadLog()}}),
      // An echo read on its own, ahead of a slow answer, is what the handshake judges.
      Case("echoed command ahead of a slow answer", Faults([](SimFaults& f) {
             f.echo = true;
             f.answerDelayMs = 400;
           }),
           {{Request::GetPower, "Error!\r\n"}}),
      // The confirmation comes with the first of the flood; the power answer is buried behind
      // it, and so is the confirmation of the next request.
      Case("flood of 1 MB", Faults([](SimFaults& f) { f.floodBytes = size_t{1} << 20; }),
           {{Request::GetPower, "\r\nGet Power Failed\r\n"},
            {Request::Read, "Getting Parameters Failed!\r\n"}},
           false, Comeback::Restarted),
      Case("line hung up in the middle of a request",
           Faults([](SimFaults& f) { f.hangupOn = "AT^GPWR"; }),
           {{Request::GetPower, "\r\nGet Power Failed!\r\n"}}, false, Comeback::LineStaysDown),
      // Once the key read has gone out unanswered, every later step meets silence and the
      // chain ends after the working-mode step without "ATE".
      Case("line hung up in the middle of a read-all chain", Faults([](SimFaults& f) {
             f.hangupOn = "AT^GKEY";
             f.returnAfterMs = 300;
           }),
           {{Request::Read,
             "\r\nGet Version Done!\r\n\r\n\r\nGet Power Done!\r\n\r\nGet Frequency Done!\r\n"
             "\r\nGet Baudrate Done!\r\n\r\nGet Encryption Code Failed\r\n"
             "\r\nGet Bandwidth Failed\r\n\r\nGet Fixed Frequency Failed\r\n"
             "\r\nGet Working Mode Failed\r\n"}},
           false, Comeback::LineReturns),
  };
  return cases;
}

// Confirms "+++" only after a while, and so takes the next command late as well.
SimFaults SlowConfirmation() {
  SimFaults faults;
  faults.answerDelayMs = 300;
  return faults;
}

// A new line under the same COM number, with a module that behaves.
void Restart(ModuleSimulator& sim) {
  sim.Stop();
  sim.SetFaults({});
  QVERIFY2(sim.Start(), sim.lastError().c_str());
}

// How long a module under `faults` may still be talking after its last command was heard.
int TalksOnForMs(const SimFaults& faults) {
  return 200 + faults.answerDelayMs + (faults.split ? faults.splitGapMs : 0);
}

}  // namespace

class FaultsTest : public QObject {
  Q_OBJECT

 private slots:
  void theAssistantReportsTheFaultAndWorksAgainOnceTheModuleIsBack_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < Cases().size(); ++i) {
      QTest::newRow(Cases()[i].name) << static_cast<int>(i);
    }
  }
  void theAssistantReportsTheFaultAndWorksAgainOnceTheModuleIsBack() {
    QFETCH(int, index);
    const FaultCase& c = Cases()[static_cast<size_t>(index)];
    SimulatedModule module;
    ModuleSimulator& sim = module.sim();
    sim.SetFaults(c.afterHandshake ? SlowConfirmation() : c.faults);
    LinkContext ctx;
    CAssistantDlg dialog(ctx, module.where());
    dialog.show();
    WarningCatcher catcher;
    QVERIFY(OpenSimPort(dialog));

    std::string expected;
    for (const Step& step : c.steps) {
      const size_t heard = sim.commandsReceived().size();
      expected += step.logged;
      Click(dialog, ButtonFor(step.request));
      if (c.afterHandshake && heard == 0) {
        // Blocks this thread only briefly; the worker needs nothing from it for the handshake.
        QVERIFY(sim.WaitForCommands(1, milliseconds(5000)));
        sim.SetFaults(c.faults);
      }
      QVERIFY2(WaitUntil([&] { return LogText(dialog) == expected && WorkerAtRest(dialog); },
                         kRequestTimeoutMs),
               ("log: " + Printable(LogText(dialog))).c_str());
    }
    QTest::qWait(kSettleMs);
    QCOMPARE(Printable(LogText(dialog)), Printable(expected));
    QVERIFY(WorkerAtRest(dialog));
    if (!c.codeShown.empty()) {
      QVERIFY(WaitUntil([&] { return dialog.GetWindowText(IDC_CODE) == c.codeShown; }));
    }

    // Close, also on a line that has gone (the adapter pulled: whatever comes back later is
    // a new line).
    const bool lineGone =
        c.comeback == Comeback::LineReturns || c.comeback == Comeback::LineStaysDown;
    const size_t heardBeforeClose = sim.commandsReceived().size();
    Click(dialog, "IDC_CLOSE");
    QVERIFY(ShowsClosedPort(dialog));
    if (!lineGone) {
      // The module hears "ATE"; its answer goes to a port nobody holds.
      QVERIFY(sim.WaitForCommands(heardBeforeClose + 1, milliseconds(5000)));
      QCOMPARE(sim.commandsReceived().back(), std::string("ATE"));
      QTest::qWait(TalksOnForMs(sim.faults()));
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
        QVERIFY(!OpenSimPort(dialog));
        QCOMPARE(catcher.seen().size(), size_t{1});
        QCOMPARE(catcher.seen()[0].text, QStringLiteral("Open com port fail!"));
        QVERIFY(ShowsClosedPort(dialog));
        catcher.clear();
        Restart(sim);
        break;
      case Comeback::Restarted:
        Restart(sim);
        break;
    }
    if (QTest::currentTestFailed()) return;

    QVERIFY(OpenSimPort(dialog));
    std::string problem;
    QVERIFY2(CompleteReadWorks(dialog, sim, problem), problem.c_str());
    QVERIFY(catcher.seen().empty());
  }
};

QTEST_MAIN(FaultsTest)
#include "FaultsTest.moc"
