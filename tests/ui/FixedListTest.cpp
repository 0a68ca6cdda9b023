// The fixed-frequency list through the real widgets, against the module simulator: whenever
// the list is filled (Fixed, a band or bandwidth Set in fixed mode, a fixed answer whose
// channel is not in the plan row) it shows no channel until the user picks one, and Set
// then warns and sends nothing.
#include <QComboBox>
#include <QTest>
#include <functional>

#include "ExchangeChecks.h"
#include "UiTestSupport.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"

using namespace tolvane;
using namespace tolvane::testing;

namespace {

ModuleSettings Hopping(int band, int bandwidthCode) {
  ModuleSettings s;
  s.band = band;
  s.bandwidthCode = bandwidthCode;
  s.fixedMode = false;
  return s;
}

ModuleSettings FixedOn(int band, int bandwidthCode, int channel) {
  ModuleSettings s = Hopping(band, bandwidthCode);
  s.fixedMode = true;
  s.fixedChannel = channel;
  return s;
}

// Read ends with the module's exit answer and the refresh that shows its last line.
bool ReadAll(CAssistantDlg& dialog, ModuleSimulator& sim) {
  Click(dialog, "IDC_READ");
  return WaitUntil(
      [&] {
        const std::vector<std::string> heard = sim.commandsReceived();
        return !heard.empty() && heard.back() == "ATE" && WorkerAtRest(dialog) &&
               WindowShowsWholeLog(dialog);
      },
      10000);
}

// The worker's answer is logged, and the refresh after it has run.
bool WaitForShownLine(CAssistantDlg& dialog, const std::string& line) {
  return WaitUntil([&] { return LogContains(dialog, line) && WindowShowsWholeLog(dialog); });
}

QStringList Items(QComboBox& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
  return items;
}

struct FilledCase {
  const char* name;
  ModuleSettings module;
  // After the port is open and a Read has shown the module's settings.
  std::function<bool(CAssistantDlg&)> fill;
  QStringList items;
};

bool ClickFixed(CAssistantDlg& dialog) {
  Click(dialog, "IDC_FIXED");
  return true;
}

// Fixed, then the user picks a channel and sets another band or bandwidth (no pull between).
std::function<bool(CAssistantDlg&)> SetAfterPick(const char* list, int index, const char* button,
                                                 const char* done) {
  return [=](CAssistantDlg& dialog) {
    Click(dialog, "IDC_FIXED");
    Select(dialog, "IDC_FIXED_FREQ", 1);
    Select(dialog, list, index);
    Click(dialog, button);
    return WaitForShownLine(dialog, done);
  };
}

const std::vector<FilledCase>& FilledCases() {
  static const std::vector<FilledCase> cases{
      {"Fixed at 800 MHz and 5 MHz", Hopping(1, 2), ClickFixed, {"808", "813", "818", "823"}},
      {"Fixed at 2.4 GHz and 10 MHz", Hopping(3, 3), ClickFixed, {"2421", "2461"}},
      {"band Set in fixed mode", Hopping(1, 2),
       SetAfterPick("IDC_BAND", 2, "IDC_SET_BAND", "\r\nSet Frequency Done!\r\n"),
       {"2411", "2431", "2451", "2471"}},
      {"bandwidth Set in fixed mode", Hopping(1, 2),
       SetAfterPick("IDC_BANDWIDTH", 2, "IDC_SET_BANDWIDTH", "\r\nSet Bandwidth Done\r\n"),
       {"811", "821"}},
      {"fixed answer outside the plan row", FixedOn(1, 1, 8110),
       [](CAssistantDlg& dialog) {
         return LogContains(dialog, "\r\nGet Fixed Frequency Done:8110!\r\n");
       },
       {"808", "813", "818", "823"}},
      {"fixed answer outside the plan row after a pick", FixedOn(1, 1, 8110),
       [](CAssistantDlg& dialog) {
         Select(dialog, "IDC_FIXED_FREQ", 1);
         const size_t logged = LogText(dialog).size();
         Click(dialog, "IDC_GET_HOPPING");
         return WaitUntil([&] {
           return LogText(dialog).find("\r\nGet Fixed Frequency Done:8110!\r\n", logged) !=
                      std::string::npos &&
                  WindowShowsWholeLog(dialog);
         });
       },
       {"808", "813", "818", "823"}},
  };
  return cases;
}

}  // namespace

class FixedListTest : public QObject {
  Q_OBJECT

 private slots:
  void filledListShowsNoChannelAndSetWarnsAndSendsNothing_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < FilledCases().size(); ++i) {
      QTest::newRow(FilledCases()[i].name) << static_cast<int>(i);
    }
  }
  void filledListShowsNoChannelAndSetWarnsAndSendsNothing() {
    QFETCH(int, index);
    const FilledCase& c = FilledCases()[static_cast<size_t>(index)];
    SimulatedModule module(c.module);
    LinkContext ctx;
    CAssistantDlg dialog(ctx, module.where());
    dialog.show();
    WarningCatcher catcher;
    QVERIFY(OpenSimPort(dialog));
    QVERIFY(ReadAll(dialog, module.sim()));

    QVERIFY(c.fill(dialog));

    QComboBox& list = *List(dialog, "IDC_FIXED_FREQ");
    // The worker logs a set band or bandwidth before it rebuilds the list.
    WaitUntil([&] { return Items(list) == c.items && WindowShowsWholeLog(dialog); });
    QCOMPARE(Items(list), c.items);
    QCOMPARE(list.currentIndex(), -1);
    QCOMPARE(list.currentText(), QString());
    QVERIFY(list.isEnabled());
    QVERIFY(dialog.GetCheck(IDC_FIXED));
    QVERIFY(catcher.seen().empty());

    const ModuleSettings before = module.sim().settings();
    const size_t heard = module.sim().commandsReceived().size();
    Click(dialog, "IDC_SET_HOPPING");
    QCOMPARE(catcher.seen().size(), size_t{1});
    QCOMPARE(catcher.seen()[0].text, QStringLiteral("Please setting fixed frequency first!"));
    QCOMPARE(catcher.seen()[0].caption, QStringLiteral("Setting Fixed Frequency"));
    // Whatever the module hears next is the next request's: Set sent nothing.
    Click(dialog, "IDC_GET_POWER");
    QVERIFY(WaitForCommands(module.sim(), heard + 2));
    const std::vector<std::string> all = module.sim().commandsReceived();
    QCOMPARE(std::vector<std::string>(all.begin() + static_cast<long>(heard), all.end()),
             (std::vector<std::string>{"+++", "AT^GPWR"}));
    QCOMPARE(module.sim().settings().fixedMode, before.fixedMode);
    QCOMPARE(module.sim().settings().fixedChannel, before.fixedChannel);
  }

  // The list's first item is sent only once the user picks it.
  void pickedFirstChannelIsSent() {
    SimulatedModule module(Hopping(3, 3));
    LinkContext ctx;
    CAssistantDlg dialog(ctx, module.where());
    WarningCatcher catcher;
    QVERIFY(OpenSimPort(dialog));
    QVERIFY(ReadAll(dialog, module.sim()));
    Click(dialog, "IDC_FIXED");
    Select(dialog, "IDC_FIXED_FREQ", 0);
    Click(dialog, "IDC_SET_HOPPING");
    QVERIFY(WaitForShownLine(dialog, "\r\nSetting Fixed-Frequency Done\r\n"));
    QVERIFY(module.sim().settings().fixedMode);
    QCOMPARE(module.sim().settings().fixedChannel, 24215);
    QVERIFY(catcher.seen().empty());
  }
};

QTEST_MAIN(FixedListTest)
#include "FixedListTest.moc"
