// The whole job against the module simulator on a pseudo-terminal: open the port, Read fills
// every control, every Set reaches the module, Close and reopen, Refresh.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "CaseRows.h"
#include "ContextReaders.h"
#include "DialogOnSimulator.h"
#include "ExchangeChecks.h"
#include "UiTestSupport.h"
#include "dialog/DialogCore.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"

using namespace tolvane;
using namespace tolvane::testing;

namespace {

// The numeric codes pair with the texts in the first ReadCases row: power 3 reads as "High", band
// 2 as "1.4GHz". SetCases also starts from this module, so a value changed here must stay
// different from the value its Set case sends, or that case fails its first check.
const ModuleSettings kFixedRepeaterModule{.power = 3,
                                          .band = 2,
                                          .bandwidthCode = 2,  // 5 MHz
                                          .key = "246810",
                                          .fixedMode = true,
                                          .fixedChannel = 14354,  // "1435"
                                          .workMode = 2};         // repeater, "Tx"

// Fields left out keep the ModuleSettings defaults. The second ReadCases row relies on them for
// hopping, an empty key, point to point and 115200 baud.
const ModuleSettings kHoppingPointToPointModule{.power = 1, .band = 1, .bandwidthCode = 5};

// Reads a control through the dialog's ops interface by numeric id, whereas Child and its
// relatives look it up by object name. A QString left at its default compares equal to an empty
// text, so expectations of "nothing shown" need no special case.
QString Text(CAssistantDlg& dialog, int id) {
  return QString::fromStdString(dialog.ops().GetWindowText(id));
}

// What the controls show after a Read of a module with some settings; the defaults are those
// of a hopping module without encryption in point to point.
struct ReadCase {
  const char* name;
  ModuleSettings module;
  // The initializer belongs to uartBaud alone; power, band and bandwidth start empty, so a row has
  // to name them.
  QString power, band, bandwidth, uartBaud = "115200";
  bool encrypted = false;
  QString code{};
  bool fixed = false;
  QStringList fixedItems{};  // the plan row once the module is fixed; empty while hopping
  QString fixedChannel{};
  bool repeater = false;
  QString subMode{};  // point to point leaves the sub-mode list as it was: without a selection
};

// The table is built on the first call and never changes afterwards, so references to its rows
// stay valid for the whole run.
const std::vector<ReadCase>& ReadCases() {
  static const std::vector<ReadCase> cases{
      {.name = "fixed channel, encrypted, repeater",
       .module = kFixedRepeaterModule,
       .power = "High",
       .band = "1.4GHz",
       .bandwidth = "5M",
       .encrypted = true,
       .code = "246810",
       .fixed = true,
       .fixedItems = {"1430", "1435", "1440", "1445"},
       .fixedChannel = "1435",
       .repeater = true,
       .subMode = "Tx"},
      {.name = "hopping, no encryption, point to point",
       .module = kHoppingPointToPointModule,
       .power = "Low",
       .band = "800MHz",
       .bandwidth = "20M"},
  };
  return cases;
}

// A Set on the dialog after a Read of the fixed repeater module, and what the module then holds.
struct SetCase {
  const char* name;
  std::function<void(CAssistantDlg&)> choose;
  // Matched to the letter, line breaks included. The endings differ between requests: power logs
  // "Done!" while bandwidth logs "Done" without the mark.
  const char* done;  // the line the worker logs
  // Has to be false for kFixedRepeaterModule and true after the Set, because the test checks both
  // sides.
  std::function<bool(const ModuleSettings&)> reached;
};

// Picks item `index` of list `list` and presses `button`.
std::function<void(CAssistantDlg&)> SelectAndPress(const char* list, int index,
                                                   const char* button) {
  // Captures by value because the function runs long after this call has returned; references to
  // the parameters would dangle. The copied pointers refer to string literals, which live as long
  // as the program.
  return [=](CAssistantDlg& d) {
    Select(d, list, index);
    Click(d, button);
  };
}

// Clicks the option before the button, so the request is made with the new choice already in
// place.
std::function<void(CAssistantDlg&)> Press(const char* option, const char* button) {
  return [=](CAssistantDlg& d) {
    Click(d, option);
    Click(d, button);
  };
}

// A selection is a zero-based list index, while the module stores its own code or value. Power
// index 0 becomes power 1, band index 2 becomes band 3, UART index 3 becomes 38400, and sub-mode
// index 1 becomes workMode 3, since 1 is point to point and 2 is "Tx". Reordering a list in the
// dialog therefore breaks these rows.
const std::vector<SetCase>& SetCases() {
  static const std::vector<SetCase> cases{
      {.name = "power",
       .choose = SelectAndPress("IDC_POWER", 0, "IDC_SET_POWER"),
       .done = "\r\nSet Power Done!\r\n",
       .reached = [](const ModuleSettings& s) { return s.power == 1; }},
      {.name = "band",
       .choose = SelectAndPress("IDC_BAND", 2, "IDC_SET_BAND"),
       .done = "\r\nSet Frequency Done!\r\n",
       .reached = [](const ModuleSettings& s) { return s.band == 3; }},
      {.name = "UART baud rate",
       .choose = SelectAndPress("IDC_UART_BAUD", 3, "IDC_SET_UART_BAUD"),
       .done = "\r\nSet Baudrate Done!\r\n",
       .reached = [](const ModuleSettings& s) { return s.uartBaud == 38400; }},
      {.name = "encryption code",
       .choose =
           [](CAssistantDlg& d) {
             // The Read before this left "246810" in the box, so it is cleared or the new digits
             // would be added to the old. Typing with key events passes through the line edit's
             // own input checks, which setText would bypass.
             auto* code = qobject_cast<QLineEdit*>(Child(d, "IDC_CODE"));
             code->clear();
             QTest::keyClicks(code, "135792");
             Click(d, "IDC_SET_CODE");
           },
       .done = "\r\nSet Encryption Done!\r\n",
       .reached = [](const ModuleSettings& s) { return s.key == "135792"; }},
      {.name = "encryption off",
       .choose = Press("IDC_ENC_DISABLE", "IDC_SET_CODE"),
       .done = "\r\nSet Encryption Done!\r\n",
       .reached = [](const ModuleSettings& s) { return s.key.empty(); }},
      {.name = "bandwidth",
       .choose = SelectAndPress("IDC_BANDWIDTH", 2, "IDC_SET_BANDWIDTH"),
       .done = "\r\nSet Bandwidth Done\r\n",
       .reached = [](const ModuleSettings& s) { return s.bandwidthCode == 3; }},
      {.name = "hopping",
       .choose = Press("IDC_HOPPING", "IDC_SET_HOPPING"),
       .done = "\r\nSetting Fixed-Frequency Done\r\n",
       .reached = [](const ModuleSettings& s) { return !s.fixedMode; }},
      {.name = "fixed channel",
       .choose =
           [](CAssistantDlg& d) {
             Click(d, "IDC_FIXED");
             // The four plan items are already there from the Read of a fixed module. Index 3 is
             // "1445", which the module stores as 14454, just as "1435" stands for 14354.
             SelectAndPress("IDC_FIXED_FREQ", 3, "IDC_SET_HOPPING")(d);  // "1445"
           },
       .done = "\r\nSetting Fixed-Frequency Done\r\n",
       .reached = [](const ModuleSettings& s) { return s.fixedMode && s.fixedChannel == 14454; }},
      {.name = "point to point",
       .choose = Press("IDC_P2P", "IDC_SET_MODE"),
       .done = "\r\nSetting Working Mode Done\r\n",
       .reached = [](const ModuleSettings& s) { return s.workMode == 1; }},
      {.name = "repeater sub-mode",
       .choose = SelectAndPress("IDC_MODE", 1, "IDC_SET_MODE"),
       .done = "\r\nSetting Working Mode Done\r\n",
       .reached = [](const ModuleSettings& s) { return s.workMode == 3; }},
  };
  return cases;
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot with a matching _data slot once for each
// row. Every test builds its own dialog and simulator, so no settings, log or command history
// carry over. A failed QVERIFY or QCOMPARE leaves the slot at once, and the local objects are then
// cleaned up by their destructors.
class SimulatorTest : public QObject {
  Q_OBJECT

 private slots:
  void openPutsTheRowInTheOpenStateAndListsThePort() {
    DialogOnSimulator f;
    CAssistantDlg& dialog = f.dialog();
    QCOMPARE(ItemTexts(dialog, "IDC_COM_PORT"), QStringList{"com 2000"});
    QCOMPARE(List(dialog, "IDC_COM_PORT")->currentIndex(), 0);
    const QString tip = List(dialog, "IDC_COM_PORT")->itemData(0, Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(QString::fromStdString(f.sim().slavePath())), qPrintable(tip));
    QVERIFY(f.Open());
    // Opening swaps the two groups: what chooses a port is locked, while Close and the request
    // controls become usable.
    for (const char* name : {"IDC_OPEN", "IDC_COM_PORT", "IDC_PORT_BAUD", "IDC_REFRESH"}) {
      QVERIFY2(!Child(dialog, name)->isEnabled(), name);
    }
    for (const char* name : {"IDC_CLOSE", "IDC_READ", "IDC_SET_POWER", "IDC_P2P", "IDC_BAND"}) {
      QVERIFY2(Child(dialog, name)->isEnabled(), name);
    }
    QVERIFY(f.warnings().seen().empty());
  }

  void readShowsTheModulesSettingsInEveryControl_data() { AddCaseRows(ReadCases()); }
  // Checks both the state and the text of the controls, since a radio pair or a disabled list can
  // be wrong while its text is right. In each pair both buttons are checked, so a pair with
  // neither or both set fails.
  void readShowsTheModulesSettingsInEveryControl() {
    const ReadCase& c = CurrentCase(ReadCases());
    DialogOnSimulator f({.module = c.module});
    CAssistantDlg& dialog = f.dialog();
    QVERIFY(f.Open());
    QVERIFY(f.Read());

    QCOMPARE(Text(dialog, IDC_POWER), c.power);
    QCOMPARE(Text(dialog, IDC_BAND), c.band);
    QCOMPARE(Text(dialog, IDC_BANDWIDTH), c.bandwidth);
    QCOMPARE(Text(dialog, IDC_UART_BAUD), c.uartBaud);
    QCOMPARE(dialog.ops().GetCheck(IDC_ENC_ENABLE), c.encrypted);
    QCOMPARE(dialog.ops().GetCheck(IDC_ENC_DISABLE), !c.encrypted);
    QCOMPARE(Child(dialog, "IDC_CODE")->isEnabled(), c.encrypted);
    QCOMPARE(Text(dialog, IDC_CODE), c.code);
    QCOMPARE(dialog.ops().GetCheck(IDC_FIXED), c.fixed);
    QCOMPARE(dialog.ops().GetCheck(IDC_HOPPING), !c.fixed);
    QCOMPARE(Child(dialog, "IDC_FIXED_FREQ")->isEnabled(), c.fixed);
    QCOMPARE(ItemTexts(dialog, "IDC_FIXED_FREQ"), c.fixedItems);
    QCOMPARE(Text(dialog, IDC_FIXED_FREQ), c.fixedChannel);
    QCOMPARE(dialog.ops().GetCheck(IDC_REPEATER), c.repeater);
    QCOMPARE(dialog.ops().GetCheck(IDC_P2P), !c.repeater);
    QCOMPARE(Child(dialog, "IDC_MODE")->isEnabled(), c.repeater);
    QCOMPARE(Text(dialog, IDC_MODE), c.subMode);

    // The expected log depends on two of the settings, encryption and fixed mode, so both are
    // passed on.
    const std::string log = ReadLog(c.encrypted, c.fixed);
    QCOMPARE(LogText(dialog), log);
    // The context keeps "\r\n" line ends, but the text widget returns "\n", so the expectation is
    // converted before comparing.
    QCOMPARE(LogWindowText(dialog), QString::fromStdString(log).replace("\r\n", "\n"));
    QVERIFY(f.warnings().seen().empty());
  }

  // Uses the same settings as the full read and changes only the model, so the locked band
  // controls come from the model alone. The baud rate and code are checked to show that the rest
  // of the Read still reached the controls.
  void readOfTheCompactModelLocksTheBand() {
    ModuleSettings compact = kFixedRepeaterModule;
    compact.model = ModuleModel::Compact;
    DialogOnSimulator f({.module = compact});
    QVERIFY(f.Open());
    QVERIFY(f.Read());
    QVERIFY(!Child(f.dialog(), "IDC_BAND")->isEnabled());
    QVERIFY(!Child(f.dialog(), "IDC_SET_BAND")->isEnabled());
    QCOMPARE(Text(f.dialog(), IDC_UART_BAUD), QStringLiteral("115200"));
    QCOMPARE(Text(f.dialog(), IDC_CODE), QStringLiteral("246810"));
  }

  void eachSetButtonChangesTheModulesSetting_data() { AddCaseRows(SetCases()); }
  void eachSetButtonChangesTheModulesSetting() {
    const SetCase& c = CurrentCase(SetCases());
    DialogOnSimulator f({.module = kFixedRepeaterModule});
    QVERIFY(f.Open());
    QVERIFY(f.Read());
    // Without this check a case whose value the module already held would pass even if the button
    // sent nothing.
    QVERIFY(!c.reached(f.sim().settings()));

    c.choose(f.dialog());

    QVERIFY2(f.WaitForShownLine(c.done), LogText(f.dialog()).c_str());
    // Read once, without waiting: by the time the worker has logged its done line, the module must
    // already hold the new value.
    QVERIFY(c.reached(f.sim().settings()));
    QVERIFY(f.warnings().seen().empty());
  }

  // No Read comes first, so what a control shows can only come from its own Get. Waiting for each
  // done line before the next click keeps the requests from overlapping. Each request sends "+++"
  // and then one query, so four clicks give exactly eight commands.
  void getButtonsReadOneSettingEach() {
    DialogOnSimulator f({.module = kHoppingPointToPointModule});
    CAssistantDlg& dialog = f.dialog();
    QVERIFY(f.Open());
    Click(dialog, "IDC_GET_POWER");
    QVERIFY(f.WaitForShownLine("\r\nGet Power Done!\r\n"));
    QCOMPARE(Text(dialog, IDC_POWER), QStringLiteral("Low"));
    Click(dialog, "IDC_GET_BANDWIDTH");
    QVERIFY(f.WaitForShownLine("\r\nGet Bandwidth Done!\r\n"));
    QCOMPARE(Text(dialog, IDC_BANDWIDTH), QStringLiteral("20M"));
    Click(dialog, "IDC_GET_MODE");
    QVERIFY(f.WaitForShownLine("\r\nGet Working Mode Done!\r\n"));
    QVERIFY(dialog.ops().GetCheck(IDC_P2P));
    Click(dialog, "IDC_GET_CODE");
    QVERIFY(f.WaitForShownLine("\r\nGet Encryption State Done!\r\n"));
    QVERIFY(dialog.ops().GetCheck(IDC_ENC_DISABLE));
    QCOMPARE(f.sim().commandsReceived(),
             (std::vector<std::string>{"+++", "AT^GPWR", "+++", "AT^GBW", "+++", "AT^GSDMD", "+++",
                                       "AT^GKEY"}));
  }

  void closeSendsExitClearsTheControlsAndTheReopenedPortShowsTheKeptCodeAndChannel() {
    DialogOnSimulator f({.module = kFixedRepeaterModule});
    CAssistantDlg& dialog = f.dialog();
    QVERIFY(f.Open());
    QVERIFY(f.Read());
    // Close while the module's answer to a request waits unread on the line.
    const size_t heard = f.sim().commandsReceived().size();
    Click(dialog, "IDC_GET_POWER");
    QVERIFY(f.WaitForCommands(heard + 2));
    // Makes sure the module is in configuration mode first; otherwise the wait after Close would
    // succeed without any "ATE".
    QVERIFY(f.sim().configMode());

    Click(dialog, "IDC_CLOSE");

    // The simulator hears "ATE" some time after the click returns, so its state is polled rather
    // than read once.
    QVERIFY(WaitUntil([&] { return !f.sim().configMode(); }));
    QCOMPARE(f.sim().commandsReceived().back(), std::string("ATE"));
    QVERIFY(ShowsClosedPort(dialog));
    for (int id :
         {IDC_FIXED, IDC_HOPPING, IDC_ENC_DISABLE, IDC_ENC_ENABLE, IDC_P2P, IDC_REPEATER}) {
      // With the port closed neither button of a pair is set, so the dialog claims no setting of a
      // module it no longer talks to.
      QVERIFY(!dialog.ops().GetCheck(id));
    }
    for (int id : {IDC_FIXED_FREQ, IDC_MODE, IDC_BAND, IDC_BANDWIDTH, IDC_POWER, IDC_UART_BAUD}) {
      // An index of -1 means no selection; the items themselves may remain, as the count of four
      // below shows.
      QCOMPARE(dialog.ops().GetCurSel(id), -1);
    }
    QCOMPARE(Text(dialog, IDC_CODE), QString());
    const LinkContext::Learnt learnt = f.ctx().LearntSettings();
    QCOMPARE(learnt.band, 0);
    QCOMPARE(learnt.bandwidthMHz, 0);
    QVERIFY(!f.ctx().IsFixedMode());
    const BoundTexts bound = BoundTextsOf(f.ctx());
    QCOMPARE(bound.code, std::string("246810"));  // the bound texts stay
    QCOMPARE(bound.fixedFreq, std::string("1435"));
    QCOMPARE(List(dialog, "IDC_FIXED_FREQ")->count(), 4);  // the items stay
    // A refresh posted before the Close and run after it shows nothing of the closed module.
    dialog.core().OnLogRefresh();
    QCOMPARE(Text(dialog, IDC_CODE), QString());
    QCOMPARE(dialog.ops().GetCurSel(IDC_FIXED_FREQ), -1);

    // What the line still held from before the Close is not read as the next answer. The
    // answer to "ATE" must have landed before the reopen flushes the line: every command
    // here is answered.
    QVERIFY(f.sim().WaitForAnswersWritten(f.sim().commandsReceived().size(),
                                          std::chrono::seconds(5)));
    QVERIFY(f.Open());
    // The log survives the Close, so only text past this point can come from the new request.
    // Comparing that tail exactly also catches an extra line caused by a leftover answer.
    const size_t logSize = LogText(dialog).size();
    Click(dialog, "IDC_GET_POWER");
    QVERIFY(WaitUntil([&] { return LogText(dialog).size() > logSize; }));
    QCOMPARE(LogText(dialog).substr(logSize), std::string("\r\nGet Power Done!\r\n"));
    QCOMPARE(Text(dialog, IDC_POWER), QStringLiteral("High"));
    // The first refresh on the reopened port shows the code and channel kept across Close.
    QVERIFY(WaitUntil([&] { return Text(dialog, IDC_CODE) == "246810"; }));
    QCOMPARE(Text(dialog, IDC_FIXED_FREQ), QStringLiteral("1435"));
  }

  void hoppingAnswerShowsTheModulesChannelOverAnOlderPull() {
    DialogOnSimulator f({.module = kFixedRepeaterModule});
    CAssistantDlg& dialog = f.dialog();
    QVERIFY(f.Open());
    QVERIFY(f.Read());
    Select(dialog, "IDC_FIXED_FREQ", 3);  // "1445", not sent
    // Copies the unsent "1445" from the control into the bound texts, so both places now disagree
    // with the module's "1435" and the answer has to correct both.
    dialog.core().PullBindings();
    const size_t logSize = LogText(dialog).size();
    Click(dialog, "IDC_GET_HOPPING");
    // Passing logSize limits the search to new text, so nothing logged by the earlier Read can end
    // the wait.
    QVERIFY(f.WaitForShownLine("\r\nGet Fixed Frequency Done!\r\n", logSize));
    QCOMPARE(Text(dialog, IDC_FIXED_FREQ), QStringLiteral("1435"));
    QCOMPARE(BoundTextsOf(f.ctx()).fixedFreq, std::string("1435"));
  }

  void refreshListsThePortsAgainAndSelectsTheFirst() {
    DialogOnSimulator f;
    CAssistantDlg& dialog = f.dialog();
    QCOMPARE(ItemTexts(dialog, "IDC_COM_PORT"), QStringList{"com 2000"});
    // Linked into the same directory with a lower number, so it must sort ahead of com 2000 and
    // take over the first place.
    ModuleSimulator second(
        SimConfig{.comNumber = 1500, .portDirectory = f.where().portDirectory});
    QVERIFY(second.Start());
    {
      // Plants an unfinished request for the refresh to reset to RX_IDLE. The inner block releases
      // the mutex before the click, so the handler does not run while the test holds it.
      ContextLock hold(f.ctx().mutex);
      f.ctx().rxState = RX_GET_BAND;
    }

    Click(dialog, "IDC_REFRESH");

    QCOMPARE(ItemTexts(dialog, "IDC_COM_PORT"), (QStringList{"com 1500", "com 2000"}));
    QCOMPARE(List(dialog, "IDC_COM_PORT")->currentIndex(), 0);
    const QString tip = List(dialog, "IDC_COM_PORT")->itemData(0, Qt::ToolTipRole).toString();
    QVERIFY(tip.contains(QString::fromStdString(second.slavePath())));
    QCOMPARE(f.ctx().RequestProgress().rxState, RX_IDLE);
    QCOMPARE(PortCount(f.ctx()), 2);
    // The first item opens the new module's port.
    QVERIFY(f.Open());
    Click(dialog, "IDC_GET_POWER");
    // Waits on the second simulator by the free function, then checks that the first heard
    // nothing, which proves the selected item and the opened port belong together.
    QVERIFY(WaitForCommands(second, 2));
    QVERIFY(f.sim().commandsReceived().empty());
    second.Stop();
  }
};

// Supplies main() with the application object that widgets need. The .moc include below is
// required because a Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(SimulatorTest)
#include "SimulatorTest.moc"
