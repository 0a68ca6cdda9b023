// What the request buttons and the port row refuse: each case shows its warning (text,
// caption, warning icon, modal, owned by the dialog) or logs its refusal, and sends nothing.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "CaseRows.h"
#include "DialogOnSimulator.h"
#include "ExchangeChecks.h"
#include "UiTestSupport.h"
#include "dialog/DialogCore.h"
#include "dialog/PortPanel.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"

using namespace tolvane;
using namespace tolvane::testing;

namespace {

// What the worker would have learnt from the module.
void Learn(DialogOnSimulator& f, int band, int bandwidthMHz) {
  ContextLock hold(f.ctx().mutex);
  f.ctx().band = band;
  f.ctx().bandwidthMHz = bandwidthMHz;
}

// The fixed list built for what is learnt now, as Fixed leaves it: nothing picked.
void FillFixed(DialogOnSimulator& f, int band, int bandwidthMHz) {
  Learn(f, band, bandwidthMHz);
  Click(f.dialog(), "IDC_FIXED");
}

// ... and then the user picks `index`.
void PickFixed(DialogOnSimulator& f, int band, int bandwidthMHz, int index) {
  FillFixed(f, band, bandwidthMHz);
  Select(f.dialog(), "IDC_FIXED_FREQ", index);
}

// Picks `index` of a list filled for the band and bandwidth `listed`, after which the worker
// learns `learnt` instead.
struct Learnt {
  int band, bandwidthMHz;
};
std::function<void(DialogOnSimulator&)> PickThenLearn(Learnt listed, int index, Learnt learnt) {
  return [=](DialogOnSimulator& f) {
    PickFixed(f, listed.band, listed.bandwidthMHz, index);
    Learn(f, learnt.band, learnt.bandwidthMHz);
  };
}

struct RequestCase {
  const char* name;
  std::function<void(DialogOnSimulator&)> setup = [](DialogOnSimulator&) {};
  const char* button;
  const char* text = nullptr;  // the warning, or nullptr when the refusal is logged instead
  const char* caption = nullptr;
  const char* logged = nullptr;  // the refusal logged, or nullptr
};

// The code typed with encryption on is refused.
RequestCase BadCode(const char* name, const char* code) {
  return {.name = name,
          .setup =
              [code](DialogOnSimulator& f) {
                Click(f.dialog(), "IDC_ENC_ENABLE");
                auto* edit = qobject_cast<QLineEdit*>(Child(f.dialog(), "IDC_CODE"));
                edit->clear();
                QTest::keyClicks(edit, code);
              },
          .button = "IDC_SET_CODE",
          .text = "Invalid encryption code (100000 ~ 999999)!",
          .caption = "Set Encryption Code"};
}

const char* const kFixedCaption = "Setting Fixed Frequency";

const std::vector<RequestCase>& RequestCases() {
  static const std::vector<RequestCase> cases{
      {.name = "set power without a level",
       .button = "IDC_SET_POWER",
       .text = "Invalid power level!",
       .caption = "Power Level Config"},
      {.name = "set band without a band",
       .button = "IDC_SET_BAND",
       .text = "Invalid frequency!",
       .caption = "Frequency Config"},
      {.name = "set band on the compact model",
       .setup =
           [](DialogOnSimulator& f) {
             ContextLock hold(f.ctx().mutex);
             f.ctx().compactModel = true;
           },
       .button = "IDC_SET_BAND",
       .logged = "\r\nUnsupport for Q71!\r\n\r\n"},
      {.name = "set UART baud without a rate",
       .button = "IDC_SET_UART_BAUD",
       .text = "Invalid baudrate!",
       .caption = "Baudrate Config"},
      {.name = "set bandwidth without a bandwidth",
       .button = "IDC_SET_BANDWIDTH",
       .text = "Invalid bandwidth!!!",
       .caption = "Channel Config"},
      BadCode("set code: empty", ""),
      BadCode("set code: five digits", "12345"),
      BadCode("set code: seven digits", "1234567"),
      BadCode("set code: leading zero", "012345"),
      BadCode("set code: a letter among six", "12a456"),
      {.name = "set code without an encryption choice",
       .button = "IDC_SET_CODE",
       .logged = "\r\nPlease setting encryption mode first!!!\r\n"},
      {.name = "set hopping without a choice",
       .button = "IDC_SET_HOPPING",
       .text = "Please setting hopping mode first!",
       .caption = kFixedCaption},
      {.name = "set fixed frequency without a channel",
       .setup = [](DialogOnSimulator& f) { FillFixed(f, 1, 5); },
       .button = "IDC_SET_HOPPING",
       .text = "Please setting fixed frequency first!",
       .caption = kFixedCaption},
      {.name = "set fixed frequency with no band learnt",
       .setup = PickThenLearn({1, 5}, 0, {0, 5}),
       .button = "IDC_SET_HOPPING",
       .text = "Please get frequency first!",
       .caption = kFixedCaption},
      {.name = "set fixed frequency: 10 MHz learnt, third channel of a 5 MHz list",
       .setup = PickThenLearn({1, 5}, 2, {1, 10}),
       .button = "IDC_SET_HOPPING",
       .text = "Please get bandwidth first!!!",
       .caption = kFixedCaption},
      {.name = "set fixed frequency: no bandwidth learnt, band 3",
       .setup = PickThenLearn({3, 5}, 1, {3, 0}),
       .button = "IDC_SET_HOPPING",
       .text = "Please get bandwidth first!",
       .caption = kFixedCaption},
      {.name = "set fixed frequency: 3 MHz learnt, 10 MHz list",
       .setup = PickThenLearn({2, 10}, 0, {2, 3}),
       .button = "IDC_SET_HOPPING",
       .text = "Please get bandwidth first!!!",
       .caption = kFixedCaption},
      {.name = "fixed with no band learnt",
       .button = "IDC_FIXED",
       .text = "Please get frequency first!",
       .caption = kFixedCaption},
      {.name = "fixed with band 1 and no bandwidth learnt",
       .setup = [](DialogOnSimulator& f) { Learn(f, 1, 0); },
       .button = "IDC_FIXED",
       .text = "Please get bandwidth first!!!",
       .caption = kFixedCaption},
      {.name = "set mode without a choice",
       .button = "IDC_SET_MODE",
       .text = "Please setting working mode first!",
       .caption = "Set Working Mode"},
      {.name = "set mode: repeater without a sub-mode",
       .setup = [](DialogOnSimulator& f) { Click(f.dialog(), "IDC_REPEATER"); },
       .button = "IDC_SET_MODE",
       .text = "Please setting working mode first!",
       .caption = "Set Working Mode"},
  };
  return cases;
}

// Sends one request the module answers, and checks it is all the module heard: whatever
// went before sent nothing.
void ExpectNothingSentBefore(DialogOnSimulator& f) {
  Click(f.dialog(), "IDC_GET_POWER");
  QVERIFY(f.WaitForCommands(2));
  QCOMPARE(f.sim().commandsReceived(), (std::vector<std::string>{"+++", "AT^GPWR"}));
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
  void refusedRequestWarnsOrLogsAndSendsNothing_data() { AddCaseRows(RequestCases()); }
  void refusedRequestWarnsOrLogsAndSendsNothing() {
    const RequestCase& c = CurrentCase(RequestCases());
    DialogOnSimulator f;
    QVERIFY(f.Open());
    c.setup(f);
    f.warnings().clear();
    const std::string logBefore = LogText(f.dialog());

    Click(f.dialog(), c.button);

    if (c.text != nullptr) {
      ExpectWarning(f.warnings(), f.dialog(), c.text, c.caption);
    } else {
      QVERIFY(f.warnings().seen().empty());
    }
    const std::string logged = c.logged != nullptr ? c.logged : "";
    QCOMPARE(LogText(f.dialog()), logBefore + logged);
    const LinkContext::Progress progress = f.ctx().RequestProgress();
    QCOMPARE(progress.rxState, RX_IDLE);
    QCOMPARE(progress.pendingOp, OP_NONE);
    ExpectNothingSentBefore(f);
  }

  void refusedFixedFrequencyUnchecksFixed() {
    DialogOnSimulator f;
    QVERIFY(f.Open());
    PickThenLearn({1, 5}, 0, {0, 5})(f);
    Click(f.dialog(), "IDC_SET_HOPPING");
    QVERIFY(!f.dialog().ops().GetCheck(IDC_FIXED));
    // A channel the list does not show for the learnt bandwidth leaves the choice as it is.
    PickThenLearn({1, 5}, 2, {1, 10})(f);
    Click(f.dialog(), "IDC_SET_HOPPING");
    QVERIFY(f.dialog().ops().GetCheck(IDC_FIXED));
    QCOMPARE(f.dialog().ops().GetWindowText(IDC_FIXED_FREQ), std::string("818"));
    QCOMPARE(f.warnings().seen().size(), size_t{2});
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
