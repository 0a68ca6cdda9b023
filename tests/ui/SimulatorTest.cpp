// The whole job against the module simulator on a pseudo-terminal: open the port, Read fills
// every control, every Set reaches the module, Close and reopen, Refresh.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <functional>

#include "UiTestSupport.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"

using namespace tolvane;
using namespace tolvane::testing;

namespace {

ModuleSettings FixedRepeaterModule() {
  ModuleSettings s;
  s.power = 3;
  s.band = 2;
  s.bandwidthCode = 2;  // 5 MHz
  s.uartBaud = 115200;
  s.key = "246810";
  s.fixedMode = true;
  s.fixedChannel = 14354;  // "1435"
  s.workMode = 2;          // repeater, "Tx"
  return s;
}

ModuleSettings HoppingPointToPointModule() {
  ModuleSettings s;
  s.power = 1;
  s.band = 1;
  s.bandwidthCode = 5;  // 20 MHz
  s.uartBaud = 115200;
  s.key = "";  // encryption off
  s.fixedMode = false;
  s.workMode = 1;
  return s;
}

bool ReadFinished(CAssistantDlg& dialog, ModuleSimulator& sim) {
  const std::vector<std::string> heard = sim.commandsReceived();
  if (heard.empty() || heard.back() != "ATE") return false;
  ContextLock hold(dialog.context().mutex);
  return dialog.context().rxState == RX_IDLE && !dialog.context().readAll;
}

bool Read(CAssistantDlg& dialog, ModuleSimulator& sim) {
  Click(dialog, "IDC_READ");
  return WaitUntil([&] { return ReadFinished(dialog, sim) && WindowShowsWholeLog(dialog); },
                   10000);
}

QString Text(CAssistantDlg& dialog, int id) {
  return QString::fromStdString(dialog.GetWindowText(id));
}

QStringList Items(CAssistantDlg& dialog, const char* name) {
  QStringList items;
  QComboBox* list = List(dialog, name);
  for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  return items;
}

bool WaitForLog(CAssistantDlg& dialog, const std::string& line) {
  return WaitUntil([&] { return LogContains(dialog, line); });
}

// What the controls and the log show after a Read of a module with some settings.
struct ReadCase {
  const char* name;
  ModuleSettings module;
  QString power, band, bandwidth, uartBaud;
  bool encrypted = false;
  QString code;
  bool fixed = false;
  QStringList fixedItems;  // the plan row once the module is fixed; empty while hopping
  QString fixedChannel;
  bool repeater = false;
  QString subMode;  // point to point leaves the sub-mode list as it was: without a selection
  std::string log;  // every line of the Read, whole
};

const std::vector<ReadCase>& ReadCases() {
  static const std::vector<ReadCase> cases{
      {.name = "fixed channel, encrypted, repeater",
       .module = FixedRepeaterModule(),
       .power = "High",
       .band = "1.4GHz",
       .bandwidth = "5M",
       .uartBaud = "115200",
       .encrypted = true,
       .code = "246810",
       .fixed = true,
       .fixedItems = {"1430", "1435", "1440", "1445"},
       .fixedChannel = "1435",
       .repeater = true,
       .subMode = "Tx",
       .log = "\r\nGet Version Done!\r\n\r\n"
              "\r\nGet Power Done!\r\n"
              "\r\nGet Frequency Done!\r\n"
              "\r\nGet Baudrate Done!\r\n"
              "\r\nGet Encryption Code Done!\r\n"
              "\r\nGet Bandwidth Done!\r\n"
              "\r\nGet Fixed Frequency Done!\r\n"
              "\r\nGet Working Mode Done!\r\n"},
      {.name = "hopping, no encryption, point to point",
       .module = HoppingPointToPointModule(),
       .power = "Low",
       .band = "800MHz",
       .bandwidth = "20M",
       .uartBaud = "115200",
       .encrypted = false,
       .code = "",
       .fixed = false,
       .fixedItems = {},
       .fixedChannel = "",
       .repeater = false,
       .subMode = "",
       .log = "\r\nGet Version Done!\r\n\r\n"
              "\r\nGet Power Done!\r\n"
              "\r\nGet Frequency Done!\r\n"
              "\r\nGet Baudrate Done!\r\n"
              "\r\nGet Encryption State Done!\r\n"
              "\r\nGet Bandwidth Done!\r\n"
              "\r\nGet Hopping Mode Done!\r\n"
              "\r\nGet Working Mode Done!\r\n"},
  };
  return cases;
}

struct SetCase {
  const char* name;
  std::function<void(CAssistantDlg&)> choose;  // port open, after a Read
  const char* done;
  std::function<bool(const ModuleSettings&)> reached;
};

const std::vector<SetCase>& SetCases() {
  static const std::vector<SetCase> cases{
      {"power",
       [](CAssistantDlg& d) {
         Select(d, "IDC_POWER", 0);
         Click(d, "IDC_SET_POWER");
       },
       "\r\nSet Power Done!\r\n", [](const ModuleSettings& s) { return s.power == 1; }},
      {"band",
       [](CAssistantDlg& d) {
         Select(d, "IDC_BAND", 2);
         Click(d, "IDC_SET_BAND");
       },
       "\r\nSet Frequency Done!\r\n", [](const ModuleSettings& s) { return s.band == 3; }},
      {"UART baud rate",
       [](CAssistantDlg& d) {
         Select(d, "IDC_UART_BAUD", 3);
         Click(d, "IDC_SET_UART_BAUD");
       },
       "\r\nSet Baudrate Done!\r\n", [](const ModuleSettings& s) { return s.uartBaud == 38400; }},
      {"encryption code",
       [](CAssistantDlg& d) {
         auto* code = qobject_cast<QLineEdit*>(Child(d, "IDC_CODE"));
         code->clear();
         QTest::keyClicks(code, "135792");
         Click(d, "IDC_SET_CODE");
       },
       "\r\nSet Encryption Done!\r\n", [](const ModuleSettings& s) { return s.key == "135792"; }},
      {"encryption off",
       [](CAssistantDlg& d) {
         Click(d, "IDC_ENC_DISABLE");
         Click(d, "IDC_SET_CODE");
       },
       "\r\nSet Encryption Done!\r\n", [](const ModuleSettings& s) { return s.key.empty(); }},
      {"bandwidth",
       [](CAssistantDlg& d) {
         Select(d, "IDC_BANDWIDTH", 2);
         Click(d, "IDC_SET_BANDWIDTH");
       },
       "\r\nSet Bandwidth Done\r\n", [](const ModuleSettings& s) { return s.bandwidthCode == 3; }},
      {"hopping",
       [](CAssistantDlg& d) {
         Click(d, "IDC_HOPPING");
         Click(d, "IDC_SET_HOPPING");
       },
       "\r\nSetting Fixed-Frequency Done\r\n",
       [](const ModuleSettings& s) { return !s.fixedMode; }},
      {"fixed channel",
       [](CAssistantDlg& d) {
         Click(d, "IDC_FIXED");
         Select(d, "IDC_FIXED_FREQ", 3);  // "1445"
         Click(d, "IDC_SET_HOPPING");
       },
       "\r\nSetting Fixed-Frequency Done\r\n",
       [](const ModuleSettings& s) { return s.fixedMode && s.fixedChannel == 14454; }},
      {"point to point",
       [](CAssistantDlg& d) {
         Click(d, "IDC_P2P");
         Click(d, "IDC_SET_MODE");
       },
       "\r\nSetting Working Mode Done\r\n",
       [](const ModuleSettings& s) { return s.workMode == 1; }},
      {"repeater sub-mode",
       [](CAssistantDlg& d) {
         Select(d, "IDC_MODE", 1);
         Click(d, "IDC_SET_MODE");
       },
       "\r\nSetting Working Mode Done\r\n",
       [](const ModuleSettings& s) { return s.workMode == 3; }},
  };
  return cases;
}

}  // namespace

class SimulatorTest : public QObject {
  Q_OBJECT

 private slots:
  void openPutsTheRowInTheOpenStateAndListsThePort() {
    SimulatedModule module;
    LinkContext ctx;
    CAssistantDlg dialog(ctx, module.where());
    WarningCatcher catcher;
    QCOMPARE(Items(dialog, "IDC_COM_PORT"), QStringList{"com 2000"});
    QCOMPARE(List(dialog, "IDC_COM_PORT")->currentIndex(), 0);
    const QString tip = List(dialog, "IDC_COM_PORT")->itemData(0, Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(QString::fromStdString(module.sim().slavePath())), qPrintable(tip));
    QVERIFY(OpenSimPort(dialog));
    for (const char* name : {"IDC_OPEN", "IDC_COM_PORT", "IDC_PORT_BAUD", "IDC_REFRESH"}) {
      QVERIFY2(!Child(dialog, name)->isEnabled(), name);
    }
    for (const char* name : {"IDC_CLOSE", "IDC_READ", "IDC_SET_POWER", "IDC_P2P", "IDC_BAND"}) {
      QVERIFY2(Child(dialog, name)->isEnabled(), name);
    }
    QVERIFY(catcher.seen().empty());
  }

  void readShowsTheModulesSettingsInEveryControl_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < ReadCases().size(); ++i) {
      QTest::newRow(ReadCases()[i].name) << static_cast<int>(i);
    }
  }
  void readShowsTheModulesSettingsInEveryControl() {
    QFETCH(int, index);
    const ReadCase& c = ReadCases()[static_cast<size_t>(index)];
    SimulatedModule sim(c.module);
    LinkContext ctx;
    CAssistantDlg dialog(ctx, sim.where());
    dialog.show();
    WarningCatcher catcher;
    QVERIFY(OpenSimPort(dialog));
    QVERIFY(Read(dialog, sim.sim()));

    QCOMPARE(Text(dialog, IDC_POWER), c.power);
    QCOMPARE(Text(dialog, IDC_BAND), c.band);
    QCOMPARE(Text(dialog, IDC_BANDWIDTH), c.bandwidth);
    QCOMPARE(Text(dialog, IDC_UART_BAUD), c.uartBaud);
    QCOMPARE(dialog.GetCheck(IDC_ENC_ENABLE), c.encrypted);
    QCOMPARE(dialog.GetCheck(IDC_ENC_DISABLE), !c.encrypted);
    QCOMPARE(Child(dialog, "IDC_CODE")->isEnabled(), c.encrypted);
    QCOMPARE(Text(dialog, IDC_CODE), c.code);
    QCOMPARE(dialog.GetCheck(IDC_FIXED), c.fixed);
    QCOMPARE(dialog.GetCheck(IDC_HOPPING), !c.fixed);
    QCOMPARE(Child(dialog, "IDC_FIXED_FREQ")->isEnabled(), c.fixed);
    QCOMPARE(Items(dialog, "IDC_FIXED_FREQ"), c.fixedItems);
    QCOMPARE(Text(dialog, IDC_FIXED_FREQ), c.fixedChannel);
    QCOMPARE(dialog.GetCheck(IDC_REPEATER), c.repeater);
    QCOMPARE(dialog.GetCheck(IDC_P2P), !c.repeater);
    QCOMPARE(Child(dialog, "IDC_MODE")->isEnabled(), c.repeater);
    QCOMPARE(Text(dialog, IDC_MODE), c.subMode);

    QCOMPARE(LogText(dialog), c.log);
    QCOMPARE(LogWindowText(dialog), QString::fromStdString(c.log).replace("\r\n", "\n"));
    QVERIFY(catcher.seen().empty());
  }

  void readOfTheCompactModelLocksTheBand() {
    ModuleSettings compact = FixedRepeaterModule();
    compact.model = ModuleModel::Compact;
    SimulatedModule sim(compact);
    LinkContext ctx;
    CAssistantDlg dialog(ctx, sim.where());
    WarningCatcher catcher;
    QVERIFY(OpenSimPort(dialog));
    QVERIFY(Read(dialog, sim.sim()));
    QVERIFY(!Child(dialog, "IDC_BAND")->isEnabled());
    QVERIFY(!Child(dialog, "IDC_SET_BAND")->isEnabled());
    QCOMPARE(Text(dialog, IDC_UART_BAUD), QStringLiteral("115200"));
    QCOMPARE(Text(dialog, IDC_CODE), QStringLiteral("246810"));
  }

  void eachSetButtonChangesTheModulesSetting_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < SetCases().size(); ++i) {
      QTest::newRow(SetCases()[i].name) << static_cast<int>(i);
    }
  }
  void eachSetButtonChangesTheModulesSetting() {
    QFETCH(int, index);
    const SetCase& c = SetCases()[static_cast<size_t>(index)];
    SimulatedModule sim(FixedRepeaterModule());
    LinkContext ctx;
    CAssistantDlg dialog(ctx, sim.where());
    dialog.show();
    WarningCatcher catcher;
    QVERIFY(OpenSimPort(dialog));
    QVERIFY(Read(dialog, sim.sim()));
    QVERIFY(!c.reached(sim.sim().settings()));

    c.choose(dialog);

    QVERIFY2(WaitForLog(dialog, c.done), LogText(dialog).c_str());
    QVERIFY(c.reached(sim.sim().settings()));
    QVERIFY(catcher.seen().empty());
  }

  void getButtonsReadOneSettingEach() {
    SimulatedModule sim(HoppingPointToPointModule());
    LinkContext ctx;
    CAssistantDlg dialog(ctx, sim.where());
    WarningCatcher catcher;
    QVERIFY(OpenSimPort(dialog));
    Click(dialog, "IDC_GET_POWER");
    QVERIFY(WaitForLog(dialog, "\r\nGet Power Done!\r\n"));
    QCOMPARE(Text(dialog, IDC_POWER), QStringLiteral("Low"));
    Click(dialog, "IDC_GET_BANDWIDTH");
    QVERIFY(WaitForLog(dialog, "\r\nGet Bandwidth Done!\r\n"));
    QCOMPARE(Text(dialog, IDC_BANDWIDTH), QStringLiteral("20M"));
    Click(dialog, "IDC_GET_MODE");
    QVERIFY(WaitForLog(dialog, "\r\nGet Working Mode Done!\r\n"));
    QVERIFY(dialog.GetCheck(IDC_P2P));
    Click(dialog, "IDC_GET_CODE");
    QVERIFY(WaitForLog(dialog, "\r\nGet Encryption State Done!\r\n"));
    QVERIFY(dialog.GetCheck(IDC_ENC_DISABLE));
    QCOMPARE(sim.sim().commandsReceived(),
             (std::vector<std::string>{"+++", "AT^GPWR", "+++", "AT^GBW", "+++", "AT^GSDMD", "+++",
                                       "AT^GKEY"}));
  }

  void closeSendsExitClearsTheControlsAndReopenShowsTheBoundTextsAgain() {
    SimulatedModule sim(FixedRepeaterModule());
    LinkContext ctx;
    CAssistantDlg dialog(ctx, sim.where());
    dialog.show();
    WarningCatcher catcher;
    QVERIFY(OpenSimPort(dialog));
    QVERIFY(Read(dialog, sim.sim()));
    // Close while the module's answer to a request waits unread on the line.
    const size_t heard = sim.sim().commandsReceived().size();
    Click(dialog, "IDC_GET_POWER");
    QVERIFY(WaitForCommands(sim.sim(), heard + 2));
    QVERIFY(sim.sim().configMode());

    Click(dialog, "IDC_CLOSE");

    QVERIFY(WaitUntil([&] { return !sim.sim().configMode(); }));
    QCOMPARE(sim.sim().commandsReceived().back(), std::string("ATE"));
    for (const char* name : {"IDC_OPEN", "IDC_COM_PORT", "IDC_PORT_BAUD", "IDC_REFRESH"}) {
      QVERIFY2(Child(dialog, name)->isEnabled(), name);
    }
    QVERIFY(!Child(dialog, "IDC_CLOSE")->isEnabled());
    QVERIFY(!Child(dialog, "IDC_READ")->isEnabled());
    for (int id :
         {IDC_FIXED, IDC_HOPPING, IDC_ENC_DISABLE, IDC_ENC_ENABLE, IDC_P2P, IDC_REPEATER}) {
      QVERIFY(!dialog.GetCheck(id));
    }
    for (int id : {IDC_FIXED_FREQ, IDC_MODE, IDC_BAND, IDC_BANDWIDTH, IDC_POWER, IDC_UART_BAUD}) {
      QCOMPARE(dialog.GetCurSel(id), -1);
    }
    QCOMPARE(Text(dialog, IDC_CODE), QString());
    {
      ContextLock hold(ctx.mutex);
      QVERIFY(!ctx.portOpen);
      QCOMPARE(ctx.band, 0);
      QCOMPARE(ctx.bandwidthMHz, 0);
      QVERIFY(!ctx.fixedMode);
      QCOMPARE(ctx.codeText, std::string("246810"));  // the bound texts stay
      QCOMPARE(ctx.fixedFreqSel, std::string("1435"));
    }
    QCOMPARE(List(dialog, "IDC_FIXED_FREQ")->count(), 4);  // the items stay

    // What the line still held from before the Close is not read as the next answer. The
    // answer to "ATE" must have landed before the reopen flushes the line: every command
    // here is answered.
    QVERIFY(sim.sim().WaitForAnswersWritten(sim.sim().commandsReceived().size(),
                                            std::chrono::seconds(5)));
    QVERIFY(OpenSimPort(dialog));
    const size_t logSize = LogText(dialog).size();
    Click(dialog, "IDC_GET_POWER");
    QVERIFY(WaitUntil([&] { return LogText(dialog).size() > logSize; }));
    QCOMPARE(LogText(dialog).substr(logSize), std::string("\r\nGet Power Done!\r\n"));
    QCOMPARE(Text(dialog, IDC_POWER), QStringLiteral("High"));
    QVERIFY(WaitUntil([&] { return Text(dialog, IDC_CODE) == "246810"; }));
    QCOMPARE(Text(dialog, IDC_FIXED_FREQ), QStringLiteral("1435"));
  }

  void hoppingAnswerShowsTheModulesChannelOverAnOlderPull() {
    SimulatedModule sim(FixedRepeaterModule());
    LinkContext ctx;
    CAssistantDlg dialog(ctx, sim.where());
    WarningCatcher catcher;
    QVERIFY(OpenSimPort(dialog));
    QVERIFY(Read(dialog, sim.sim()));
    Select(dialog, "IDC_FIXED_FREQ", 3);  // "1445", not sent
    dialog.PullBindings();
    const size_t logSize = LogText(dialog).size();
    Click(dialog, "IDC_GET_HOPPING");
    QVERIFY(WaitUntil([&] {
      return LogText(dialog).find("\r\nGet Fixed Frequency Done!\r\n", logSize) !=
             std::string::npos;
    }));
    QVERIFY(WaitUntil([&] { return WindowShowsWholeLog(dialog); }));  // the refresh has run
    QCOMPARE(Text(dialog, IDC_FIXED_FREQ), QStringLiteral("1435"));
    ContextLock hold(ctx.mutex);
    QCOMPARE(ctx.fixedFreqSel, std::string("1435"));
  }

  void refreshListsThePortsAgainAndSelectsTheFirst() {
    SimulatedModule first(ModuleSettings{}, 2000);
    LinkContext ctx;
    CAssistantDlg dialog(ctx, first.where());
    WarningCatcher catcher;
    QCOMPARE(Items(dialog, "IDC_COM_PORT"), QStringList{"com 2000"});
    SimConfig config;
    config.comNumber = 1500;
    config.portDirectory = first.where().portDirectory;
    ModuleSimulator second(config);
    QVERIFY(second.Start());
    {
      ContextLock hold(ctx.mutex);
      ctx.rxState = RX_GET_BAND;
    }

    Click(dialog, "IDC_REFRESH");

    QCOMPARE(Items(dialog, "IDC_COM_PORT"), (QStringList{"com 1500", "com 2000"}));
    QCOMPARE(List(dialog, "IDC_COM_PORT")->currentIndex(), 0);
    const QString tip = List(dialog, "IDC_COM_PORT")->itemData(0, Qt::ToolTipRole).toString();
    QVERIFY(tip.contains(QString::fromStdString(second.slavePath())));
    {
      ContextLock hold(ctx.mutex);
      QCOMPARE(ctx.rxState, RX_IDLE);
      QCOMPARE(ctx.portCount(), 2);
    }
    // The first item opens the new module's port.
    QVERIFY(OpenSimPort(dialog));
    Click(dialog, "IDC_GET_POWER");
    QVERIFY(WaitForCommands(second, 2));
    QVERIFY(first.sim().commandsReceived().empty());
    second.Stop();
  }
};

QTEST_MAIN(SimulatorTest)
#include "SimulatorTest.moc"
