// The fixed-frequency list through the real widgets, against the module simulator: whenever
// the list is filled (Fixed, a band or bandwidth Set in fixed mode, a fixed answer whose
// channel is not in the plan row) it shows no channel until the user picks one, and Set
// then warns and sends nothing. Set on the hopping row runs the table every front end runs
// (tests/cases).
#include <QComboBox>
#include <QTest>
#include <functional>

#include "CaseRows.h"
#include "DialogCaseRunner.h"
#include "DialogOnSimulator.h"
#include "UiTestSupport.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"

using namespace tolvane;
using namespace tolvane::testing;

namespace {

ModuleSettings Hopping(int band, int bandwidthCode) {
  return {.band = band, .bandwidthCode = bandwidthCode};
}

ModuleSettings FixedOn(int band, int bandwidthCode, int channel) {
  return {.band = band, .bandwidthCode = bandwidthCode, .fixedMode = true, .fixedChannel = channel};
}

struct FilledCase {
  const char* name;
  ModuleSettings module;
  // After the port is open and a Read has shown the module's settings.
  std::function<bool(DialogOnSimulator&)> fill;
  QStringList items;
};

bool ClickFixed(DialogOnSimulator& f) {
  Click(f.dialog(), "IDC_FIXED");
  return true;
}

// Fixed, then the user picks a channel and sets another band or bandwidth (no pull between).
std::function<bool(DialogOnSimulator&)> SetAfterPick(const char* list, int index,
                                                     const char* button, const char* done) {
  return [=](DialogOnSimulator& f) {
    Click(f.dialog(), "IDC_FIXED");
    Select(f.dialog(), "IDC_FIXED_FREQ", 1);
    Select(f.dialog(), list, index);
    Click(f.dialog(), button);
    return f.WaitForShownLine(done);
  };
}

const char* const kFixedOutsideThePlan = "\r\nGet Fixed Frequency Done:8110!\r\n";

const std::vector<FilledCase>& FilledCases() {
  static const std::vector<FilledCase> cases{
      {.name = "Fixed at 800 MHz and 5 MHz",
       .module = Hopping(1, 2),
       .fill = ClickFixed,
       .items = {"808", "813", "818", "823"}},
      {.name = "Fixed at 2.4 GHz and 10 MHz",
       .module = Hopping(3, 3),
       .fill = ClickFixed,
       .items = {"2421", "2461"}},
      {.name = "band Set in fixed mode",
       .module = Hopping(1, 2),
       .fill = SetAfterPick("IDC_BAND", 2, "IDC_SET_BAND", "\r\nSet Frequency Done!\r\n"),
       .items = {"2411", "2431", "2451", "2471"}},
      {.name = "bandwidth Set in fixed mode",
       .module = Hopping(1, 2),
       .fill = SetAfterPick("IDC_BANDWIDTH", 2, "IDC_SET_BANDWIDTH", "\r\nSet Bandwidth Done\r\n"),
       .items = {"811", "821"}},
      {.name = "fixed answer outside the plan row",
       .module = FixedOn(1, 1, 8110),
       .fill = [](DialogOnSimulator& f) { return LogContains(f.dialog(), kFixedOutsideThePlan); },
       .items = {"808", "813", "818", "823"}},
      {.name = "fixed answer outside the plan row after a pick",
       .module = FixedOn(1, 1, 8110),
       .fill =
           [](DialogOnSimulator& f) {
             Select(f.dialog(), "IDC_FIXED_FREQ", 1);
             const size_t logged = LogText(f.dialog()).size();
             Click(f.dialog(), "IDC_GET_HOPPING");
             return f.WaitForShownLine(kFixedOutsideThePlan, logged);
           },
       .items = {"808", "813", "818", "823"}},
  };
  return cases;
}

}  // namespace

class FixedListTest : public QObject {
  Q_OBJECT

 private slots:
  void filledListShowsNoChannelAndSetWarnsAndSendsNothing_data() { AddCaseRows(FilledCases()); }
  void filledListShowsNoChannelAndSetWarnsAndSendsNothing() {
    const FilledCase& c = CurrentCase(FilledCases());
    DialogOnSimulator f({.module = c.module});
    CAssistantDlg& dialog = f.dialog();
    QVERIFY(f.Open());
    QVERIFY(f.Read());

    QVERIFY(c.fill(f));

    QComboBox& list = *List(dialog, "IDC_FIXED_FREQ");
    // The worker logs a set band or bandwidth before it rebuilds the list.
    QVERIFY(WaitUntil([&] {
      return ItemTexts(dialog, "IDC_FIXED_FREQ") == c.items && WindowShowsWholeLog(dialog);
    }));
    QCOMPARE(list.currentIndex(), -1);
    QCOMPARE(list.currentText(), QString());
    QVERIFY(list.isEnabled());
    QVERIFY(dialog.ops().GetCheck(IDC_FIXED));
    QVERIFY(f.warnings().seen().empty());

    const ModuleSettings before = f.sim().settings();
    const size_t heard = f.sim().commandsReceived().size();
    Click(dialog, "IDC_SET_HOPPING");
    QCOMPARE(f.warnings().seen().size(), size_t{1});
    QCOMPARE(f.warnings().seen()[0].text, QStringLiteral("Please setting fixed frequency first!"));
    QCOMPARE(f.warnings().seen()[0].caption, QStringLiteral("Setting Fixed Frequency"));
    // Whatever the module hears next is the next request's: Set sent nothing.
    Click(dialog, "IDC_GET_POWER");
    QVERIFY(f.WaitForCommands(heard + 2));
    QCOMPARE(CommandsSince(f.sim(), heard), (std::vector<std::string>{"+++", "AT^GPWR"}));
    QCOMPARE(f.sim().settings().fixedMode, before.fixedMode);
    QCOMPARE(f.sim().settings().fixedChannel, before.fixedChannel);
  }

  void setHoppingSendsTheShownChannelOrBringsTheListUpToDate_data() {
    AddCaseRows(cases::SetHoppingCases());
  }
  void setHoppingSendsTheShownChannelOrBringsTheListUpToDate() {
    RunDialogCase(CurrentCase(cases::SetHoppingCases()));
  }

  // The list's first item is sent only once the user picks it.
  void pickedFirstChannelIsSent() {
    DialogOnSimulator f({.module = Hopping(3, 3)});
    QVERIFY(f.Open());
    QVERIFY(f.Read());
    Click(f.dialog(), "IDC_FIXED");
    Select(f.dialog(), "IDC_FIXED_FREQ", 0);
    Click(f.dialog(), "IDC_SET_HOPPING");
    QVERIFY(f.WaitForShownLine("\r\nSetting Fixed-Frequency Done\r\n"));
    QVERIFY(f.sim().settings().fixedMode);
    QCOMPARE(f.sim().settings().fixedChannel, 24215);
    QVERIFY(f.warnings().seen().empty());
  }
};

QTEST_MAIN(FixedListTest)
#include "FixedListTest.moc"
