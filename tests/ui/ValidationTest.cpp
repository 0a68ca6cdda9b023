// What the request buttons and the port row refuse: each case shows its warning (text,
// caption, warning icon, modal, owned by the dialog) or logs its refusal, and sends nothing.
// The buttons' cases are the table every front end runs (tests/cases).
#include <QComboBox>
#include <QTest>

#include "CaseRows.h"
#include "DialogCaseRunner.h"
#include "DialogOnSimulator.h"
#include "ExchangeChecks.h"
#include "UiTestSupport.h"
#include "dialog/DialogCore.h"
#include "dialog/PortPanel.h"
#include "ui/CAssistantDlg.h"

using namespace tolvane;
using namespace tolvane::testing;

namespace {

// Sends one request the module answers, and checks it is all the module heard: whatever
// went before sent nothing.
void ExpectNothingSentBefore(DialogOnSimulator& f) {
  Click(f.dialog(), "IDC_GET_POWER");
  QVERIFY(f.WaitForCommands(2));
  QCOMPARE(f.sim().commandsReceived(), (std::vector<std::string>{"+++", "AT^GPWR"}));
}

}  // namespace

class ValidationTest : public QObject {
  Q_OBJECT

 private slots:
  void refusedRequestWarnsOrLogsAndSendsNothing_data() { AddCaseRows(cases::RefusalCases()); }
  void refusedRequestWarnsOrLogsAndSendsNothing() {
    RunDialogCase(CurrentCase(cases::RefusalCases()));
  }

  void openWithNoPortsPresentWarnsInvalidPort() {
    PortlessDialog portless;
    CAssistantDlg& dialog = *portless.dialog();
    WarningCatcher catcher;
    QCOMPARE(List(dialog, "IDC_COM_PORT")->count(), 0);
    Select(dialog, "IDC_PORT_BAUD", kSimBaudIndex);
    Click(dialog, "IDC_OPEN");
    ExpectWarning(catcher, dialog, "Invalid port!", "Port Config");
    QVERIFY(ShowsClosedPort(dialog));
  }

  void openWithoutABaudRateWarnsInvalidBaudrate() {
    DialogOnSimulator f;
    Click(f.dialog(), "IDC_OPEN");
    ExpectWarning(f.warnings(), f.dialog(), "Invalid baudrate!", "Port Config");
    QVERIFY(ShowsClosedPort(f.dialog()));
    QVERIFY(f.Open());
    ExpectNothingSentBefore(f);
  }

  void openOfAPortHeldElsewhereWarnsOpenFailed() {
    DialogOnSimulator f;
    std::unique_ptr<SerialPort> other;
    QCOMPARE(OpenPort(f.where(), kSimCom, 115200, other), OpenStatus::Opened);
    QVERIFY(!f.Open());
    ExpectWarning(f.warnings(), f.dialog(), "Open com port fail!", "Port Config");
    QVERIFY(ShowsClosedPort(f.dialog()));
    other.reset();
    QVERIFY(f.Open());
    ExpectNothingSentBefore(f);
  }

  void closeWithNoPortOpenWarnsAndChangesNothing() {
    DialogOnSimulator f;
    f.dialog().core().portPanel().Close();  // its button is disabled; the handler still answers
    ExpectWarning(f.warnings(), f.dialog(), "No port open", "Port Config");
    QVERIFY(ShowsClosedPort(f.dialog()));
    QVERIFY(f.Open());
    ExpectNothingSentBefore(f);  // no "ATE" went out
  }
};

QTEST_MAIN(ValidationTest)
#include "ValidationTest.moc"
