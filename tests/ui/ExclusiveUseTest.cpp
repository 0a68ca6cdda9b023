// One port, one user: while a dialog holds the module's port, a second dialog (a second
// instance in this process, opening the same way) and another process are both turned away,
// and the first dialog's exchange goes on as if they had not tried.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <chrono>
#include <string>
#include <vector>

#include "ExchangeChecks.h"
#include "DialogOnSimulator.h"
#include "UiTestSupport.h"
#include "model/LinkContext.h"
#include "model/ParamTables.h"
#include "ui/CAssistantDlg.h"

extern char** environ;

using namespace tolvane;
using namespace tolvane::testing;

namespace {

// What the probe program reports (its exit code).
enum class ProbeResult { Opened = 0, OpenFailed = 1, ConfigFailed = 3, Broken = -1 };

// Runs the probe on COM `number` as a process of its own and waits for it, at most a few
// seconds, keeping this thread's events going meanwhile.
ProbeResult OpenInAnotherProcess(const PortLocations& where, int number) {
  const std::string baud = std::to_string(kBaudRates[kSimBaudIndex]);
  const std::string com = std::to_string(number);
  std::vector<std::string> args{TOLVANE_OPEN_PORT_PROBE, where.deviceRoot, where.portDirectory, com,
                                baud};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return ProbeResult::Broken;
  }
  int status = 0;
  const bool ended = WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, 10000);
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return ProbeResult::Broken;
  }
  if (!WIFEXITED(status)) return ProbeResult::Broken;
  switch (WEXITSTATUS(status)) {
    case 0:
      return ProbeResult::Opened;
    case 1:
      return ProbeResult::OpenFailed;
    case 3:
      return ProbeResult::ConfigFailed;
    default:
      return ProbeResult::Broken;
  }
}

}  // namespace

class ExclusiveUseTest : public QObject {
  Q_OBJECT

 private slots:
  void aSecondInstanceAndAnotherProcessAreRefusedWhileTheFirstReadsOn() {
    DialogOnSimulator f;
    ModuleSimulator& sim = f.sim();
    const WarningCatcher& catcher = f.warnings();
    // Both instances start while the port is free, so both list it.
    CAssistantDlg& first = f.dialog();
    LinkContext secondCtx;
    CAssistantDlg second(secondCtx, f.where());
    QCOMPARE(ItemTexts(first, "IDC_COM_PORT"), QStringList{"com 2000"});
    QCOMPARE(ItemTexts(second, "IDC_COM_PORT"), QStringList{"com 2000"});
    QVERIFY(f.Open());

    Click(first, "IDC_READ");
    QVERIFY(f.ctx().RequestProgress().readAll);
    QVERIFY(!OpenSimPort(second));
    QCOMPARE(catcher.seen().size(), size_t{1});
    QCOMPARE(catcher.seen()[0].text, QStringLiteral("Open com port fail!"));
    QCOMPARE(catcher.seen()[0].caption, QStringLiteral("Port Config"));
    QCOMPARE(catcher.seen()[0].owner, &second);
    QVERIFY(ShowsClosedPort(second));
    QCOMPARE(OpenInAnotherProcess(f.where(), kSimCom), ProbeResult::OpenFailed);

    // The chain the refusals happened during ends as it would have alone.
    QVERIFY2(WaitUntil([&] { return WorkerAtRest(first); }, 20000), LogText(first).c_str());
    QCOMPARE(Printable(LogText(first)), Printable(CompleteReadLog()));
    QCOMPARE(sim.commandsReceived(), ReadAllCommands());
    // And the first goes on working.
    std::string problem;
    QVERIFY2(CompleteReadWorks(first, sim, problem), problem.c_str());
    QCOMPARE(LogText(second), std::string());
    QCOMPARE(catcher.seen().size(), size_t{1});

    // The refusals came from the hold: once it is let go, the others get the port.
    const size_t heard = sim.commandsReceived().size();
    Click(first, "IDC_CLOSE");
    QVERIFY(ShowsClosedPort(first));
    QVERIFY(sim.WaitForCommands(heard + 1, std::chrono::milliseconds(5000)));
    // Every answer the module gives has landed on the port nobody holds before the next open:
    // one for each command heard before the Close. The Close's own "ATE" finds the module out
    // of configuration mode (the Read ended with one) and gets none.
    QVERIFY(!sim.configMode());
    QVERIFY(sim.WaitForAnswersWritten(heard, std::chrono::milliseconds(5000)));
    QCOMPARE(OpenInAnotherProcess(f.where(), kSimCom), ProbeResult::Opened);
    QVERIFY(OpenSimPort(second));
    QCOMPARE(OpenInAnotherProcess(f.where(), kSimCom), ProbeResult::OpenFailed);
    QVERIFY(!f.Open());
    QCOMPARE(catcher.seen().size(), size_t{2});
    QCOMPARE(catcher.seen()[1].text, QStringLiteral("Open com port fail!"));
    QVERIFY2(CompleteReadWorks(second, sim, problem), problem.c_str());
  }

  // An instance started while the port is held does not even list it.
  void anInstanceStartedWhileThePortIsHeldDoesNotListIt() {
    DialogOnSimulator f;
    QVERIFY(f.Open());

    LinkContext laterCtx;
    CAssistantDlg later(laterCtx, f.where());
    QCOMPARE(ItemTexts(later, "IDC_COM_PORT"), QStringList{});
    QVERIFY(!OpenSimPort(later));
    QCOMPARE(f.warnings().seen().size(), size_t{1});
    QCOMPARE(f.warnings().seen()[0].text, QStringLiteral("Invalid port!"));
    std::string problem;
    QVERIFY2(CompleteReadWorks(f.dialog(), f.sim(), problem), problem.c_str());
  }
};

QTEST_MAIN(ExclusiveUseTest)
#include "ExclusiveUseTest.moc"
