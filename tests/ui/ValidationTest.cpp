// What the request buttons and the port row refuse: each case shows its warning (text,
// caption, warning icon, modal, owned by the dialog) or logs its refusal, and sends nothing.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "UiTestSupport.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"
#include "dialog/PortPanel.h"

using namespace tolvane;
using namespace tolvane::testing;

namespace {

struct Fixture {
  CAssistantDlg& dialog;
  LinkContext& ctx;

  void Learn(int band, int bandwidthMHz) {
    ContextLock hold(ctx.mutex);
    ctx.band = band;
    ctx.bandwidthMHz = bandwidthMHz;
  }
  // The fixed list built for what is learnt now, as Fixed leaves it: nothing picked.
  void FillFixed(int band, int bandwidthMHz) {
    Learn(band, bandwidthMHz);
    Click(dialog, "IDC_FIXED");
  }
  // ... and then the user picks `index`.
  void PickFixed(int band, int bandwidthMHz, int index) {
    FillFixed(band, bandwidthMHz);
    Select(dialog, "IDC_FIXED_FREQ", index);
  }
  void EnterCode(const char* code) {
    Click(dialog, "IDC_ENC_ENABLE");
    auto* edit = qobject_cast<QLineEdit*>(Child(dialog, "IDC_CODE"));
    edit->clear();
    QTest::keyClicks(edit, code);
  }
};

struct RequestCase {
  const char* name;
  std::function<void(Fixture&)> setup;
  const char* button;
  const char* text;  // the warning, or nullptr when the refusal is logged instead
  const char* caption;
  const char* logged;  // the refusal logged, or nullptr
};

const char* const kBadCode = "Invalid encryption code (100000 ~ 999999)!";

const std::vector<RequestCase>& RequestCases() {
  static const std::vector<RequestCase> cases{
      {"set power without a level", [](Fixture&) {}, "IDC_SET_POWER", "Invalid power level!",
       "Power Level Config", nullptr},
      {"set band without a band", [](Fixture&) {}, "IDC_SET_BAND", "Invalid frequency!",
       "Frequency Config", nullptr},
      {"set band on the compact model",
       [](Fixture& f) {
         ContextLock hold(f.ctx.mutex);
         f.ctx.compactModel = true;
       },
       "IDC_SET_BAND", nullptr, nullptr, "\r\nUnsupport for Q71!\r\n\r\n"},
      {"set UART baud without a rate", [](Fixture&) {}, "IDC_SET_UART_BAUD", "Invalid baudrate!",
       "Baudrate Config", nullptr},
      {"set bandwidth without a bandwidth", [](Fixture&) {}, "IDC_SET_BANDWIDTH",
       "Invalid bandwidth!!!", "Channel Config", nullptr},
      {"set code: empty", [](Fixture& f) { f.EnterCode(""); }, "IDC_SET_CODE", kBadCode,
       "Set Encryption Code", nullptr},
      {"set code: five digits", [](Fixture& f) { f.EnterCode("12345"); }, "IDC_SET_CODE", kBadCode,
       "Set Encryption Code", nullptr},
      {"set code: seven digits", [](Fixture& f) { f.EnterCode("1234567"); }, "IDC_SET_CODE",
       kBadCode, "Set Encryption Code", nullptr},
      {"set code: leading zero", [](Fixture& f) { f.EnterCode("012345"); }, "IDC_SET_CODE",
       kBadCode, "Set Encryption Code", nullptr},
      {"set code: a letter among six", [](Fixture& f) { f.EnterCode("12a456"); }, "IDC_SET_CODE",
       kBadCode, "Set Encryption Code", nullptr},
      {"set code without an encryption choice", [](Fixture&) {}, "IDC_SET_CODE", nullptr, nullptr,
       "\r\nPlease setting encryption mode first!!!\r\n"},
      {"set hopping without a choice", [](Fixture&) {}, "IDC_SET_HOPPING",
       "Please setting hopping mode first!", "Setting Fixed Frequency", nullptr},
      {"set fixed frequency without a channel", [](Fixture& f) { f.FillFixed(1, 5); },
       "IDC_SET_HOPPING", "Please setting fixed frequency first!", "Setting Fixed Frequency",
       nullptr},
      {"set fixed frequency with no band learnt",
       [](Fixture& f) {
         f.PickFixed(1, 5, 0);
         f.Learn(0, 5);
       },
       "IDC_SET_HOPPING", "Please get frequency first!", "Setting Fixed Frequency", nullptr},
      {"set fixed frequency: 10 MHz learnt, third channel of a 5 MHz list",
       [](Fixture& f) {
         f.PickFixed(1, 5, 2);
         f.Learn(1, 10);
       },
       "IDC_SET_HOPPING", "Please get bandwidth first!!!", "Setting Fixed Frequency", nullptr},
      {"set fixed frequency: no bandwidth learnt, band 3",
       [](Fixture& f) {
         f.PickFixed(3, 5, 1);
         f.Learn(3, 0);
       },
       "IDC_SET_HOPPING", "Please get bandwidth first!", "Setting Fixed Frequency", nullptr},
      {"set fixed frequency: 3 MHz learnt, 10 MHz list",
       [](Fixture& f) {
         f.PickFixed(2, 10, 0);
         f.Learn(2, 3);
       },
       "IDC_SET_HOPPING", "Please get bandwidth first!!!", "Setting Fixed Frequency", nullptr},
      {"fixed with no band learnt", [](Fixture&) {}, "IDC_FIXED", "Please get frequency first!",
       "Setting Fixed Frequency", nullptr},
      {"fixed with band 1 and no bandwidth learnt", [](Fixture& f) { f.Learn(1, 0); }, "IDC_FIXED",
       "Please get bandwidth first!!!", "Setting Fixed Frequency", nullptr},
      {"set mode without a choice", [](Fixture&) {}, "IDC_SET_MODE",
       "Please setting working mode first!", "Set Working Mode", nullptr},
      {"set mode: repeater without a sub-mode", [](Fixture& f) { Click(f.dialog, "IDC_REPEATER"); },
       "IDC_SET_MODE", "Please setting working mode first!", "Set Working Mode", nullptr},
  };
  return cases;
}

// Sends one request the module answers, and checks it is all the module heard: whatever
// went before sent nothing.
void ExpectNothingSentBefore(CAssistantDlg& dialog, ModuleSimulator& sim) {
  Click(dialog, "IDC_GET_POWER");
  QVERIFY(WaitForCommands(sim, 2));
  QCOMPARE(sim.commandsReceived(), (std::vector<std::string>{"+++", "AT^GPWR"}));
}

void ExpectWarning(const WarningCatcher& catcher, CAssistantDlg& dialog, const char* text,
                   const char* caption) {
  QCOMPARE(catcher.seen().size(), size_t{1});
  const WarningCatcher::Seen& seen = catcher.seen().front();
  QCOMPARE(seen.text, QString::fromLatin1(text));
  QCOMPARE(seen.caption, QString::fromLatin1(caption));
  QCOMPARE(seen.icon, QMessageBox::Warning);
  QVERIFY(seen.modal);
  QCOMPARE(seen.owner, static_cast<QWidget*>(&dialog));
}

}  // namespace

class ValidationTest : public QObject {
  Q_OBJECT

 private slots:
  void refusedRequestWarnsOrLogsAndSendsNothing_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < RequestCases().size(); ++i) {
      QTest::newRow(RequestCases()[i].name) << static_cast<int>(i);
    }
  }
  void refusedRequestWarnsOrLogsAndSendsNothing() {
    QFETCH(int, index);
    const RequestCase& c = RequestCases()[static_cast<size_t>(index)];
    SimulatedModule module;
    LinkContext ctx;
    CAssistantDlg dialog(ctx, module.where());
    dialog.show();
    WarningCatcher catcher;
    QVERIFY(OpenSimPort(dialog));
    Fixture fixture{dialog, ctx};
    c.setup(fixture);
    catcher.clear();
    const std::string logBefore = LogText(dialog);

    Click(dialog, c.button);

    if (c.text != nullptr) {
      ExpectWarning(catcher, dialog, c.text, c.caption);
    } else {
      QVERIFY(catcher.seen().empty());
    }
    const std::string logged = c.logged != nullptr ? c.logged : "";
    QCOMPARE(LogText(dialog), logBefore + logged);
    {
      ContextLock hold(ctx.mutex);
      QCOMPARE(ctx.rxState, RX_IDLE);
      QCOMPARE(ctx.pendingOp, OP_NONE);
    }
    ExpectNothingSentBefore(dialog, module.sim());
  }

  void refusedFixedFrequencyUnchecksFixed() {
    SimulatedModule module;
    LinkContext ctx;
    CAssistantDlg dialog(ctx, module.where());
    WarningCatcher catcher;
    QVERIFY(OpenSimPort(dialog));
    Fixture fixture{dialog, ctx};
    fixture.PickFixed(1, 5, 0);
    fixture.Learn(0, 5);
    Click(dialog, "IDC_SET_HOPPING");
    QVERIFY(!dialog.GetCheck(IDC_FIXED));
    // A channel the list does not show for the learnt bandwidth leaves the choice as it is.
    fixture.PickFixed(1, 5, 2);
    fixture.Learn(1, 10);
    Click(dialog, "IDC_SET_HOPPING");
    QVERIFY(dialog.GetCheck(IDC_FIXED));
    QCOMPARE(dialog.GetWindowText(IDC_FIXED_FREQ), std::string("818"));
    QCOMPARE(catcher.seen().size(), size_t{2});
  }

  void openWithNoPortsPresentWarnsInvalidPort() {
    TestPorts ports;
    LinkContext ctx;
    CAssistantDlg dialog(ctx, ports.where);
    WarningCatcher catcher;
    QCOMPARE(List(dialog, "IDC_COM_PORT")->count(), 0);
    Select(dialog, "IDC_PORT_BAUD", kSimBaudIndex);
    Click(dialog, "IDC_OPEN");
    ExpectWarning(catcher, dialog, "Invalid port!", "Port Config");
    ExpectClosedRow(dialog, ctx);
  }

  void openWithoutABaudRateWarnsInvalidBaudrate() {
    SimulatedModule module;
    LinkContext ctx;
    CAssistantDlg dialog(ctx, module.where());
    WarningCatcher catcher;
    Click(dialog, "IDC_OPEN");
    ExpectWarning(catcher, dialog, "Invalid baudrate!", "Port Config");
    ExpectClosedRow(dialog, ctx);
    QVERIFY(OpenSimPort(dialog));
    ExpectNothingSentBefore(dialog, module.sim());
  }

  void openOfAPortHeldElsewhereWarnsOpenFailed() {
    SimulatedModule module;
    LinkContext ctx;
    CAssistantDlg dialog(ctx, module.where());
    WarningCatcher catcher;
    std::unique_ptr<SerialPort> other;
    QCOMPARE(OpenPort(module.where(), kSimCom, 115200, other), OpenStatus::Opened);
    QVERIFY(!OpenSimPort(dialog));
    ExpectWarning(catcher, dialog, "Open com port fail!", "Port Config");
    ExpectClosedRow(dialog, ctx);
    other.reset();
    QVERIFY(OpenSimPort(dialog));
    ExpectNothingSentBefore(dialog, module.sim());
  }

  void closeWithNoPortOpenWarnsAndChangesNothing() {
    SimulatedModule module;
    LinkContext ctx;
    CAssistantDlg dialog(ctx, module.where());
    WarningCatcher catcher;
    dialog.portPanel().Close();  // its button is disabled; the handler still answers
    ExpectWarning(catcher, dialog, "No port open", "Port Config");
    ExpectClosedRow(dialog, ctx);
    QVERIFY(OpenSimPort(dialog));
    ExpectNothingSentBefore(dialog, module.sim());  // no "ATE" went out
  }

 private:
  static void ExpectClosedRow(CAssistantDlg& dialog, LinkContext& ctx) {
    {
      ContextLock hold(ctx.mutex);
      QVERIFY(!ctx.portOpen);
    }
    QVERIFY(Child(dialog, "IDC_OPEN")->isEnabled());
    QVERIFY(Child(dialog, "IDC_COM_PORT")->isEnabled());
    QVERIFY(Child(dialog, "IDC_PORT_BAUD")->isEnabled());
    QVERIFY(Child(dialog, "IDC_REFRESH")->isEnabled());
    QVERIFY(!Child(dialog, "IDC_CLOSE")->isEnabled());
    QVERIFY(!Child(dialog, "IDC_READ")->isEnabled());
  }
};

QTEST_MAIN(ValidationTest)
#include "ValidationTest.moc"
