// The dialog without a screen, with its worker, against the module simulator: the tables every
// front end runs (tests/cases) of Set on the hopping row and of requests pressed at every
// moment of the poll period on a slow line.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "DialogCases.h"
#include "FakeDialog.h"
#include "HeadlessCaseRunner.h"
#include "SimulatedModule.h"
#include "Pty.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "dialog/DialogCore.h"
#include "dialog/DialogHost.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "model/ParamTables.h"
#include "module-sim/ModuleSimulator.h"

namespace tolvane {
namespace {

// A log window nobody looks at: the tests read the log from the context.
class QuietHost : public DialogHost {
 public:
  void ReplaceLogWindowText(std::string_view) override {}
  void AppendToLogWindow(std::string_view, bool) override {}
  std::string LogWindowText() override { return {}; }
  bool LogWindowEdited() override { return false; }
  void AcceptLogWindowEdits() override {}
  void ScrollLogWindowToEnd() override {}
  void FocusLogWindow() override {}
  void PostLogRefresh() override {}
};

constexpr int kSimCom = 2000;

// The port's rate: the module's.
int BaudIndexOf(int baud) {
  return static_cast<int>(std::find(kBaudRates.begin(), kBaudRates.end(), baud) -
                          kBaudRates.begin());
}

SimConfig ConfigFor(cases::Module module, const std::string& portDirectory) {
  SimConfig config;
  config.comNumber = kSimCom;
  config.portDirectory = portDirectory;
  cases::ConfigureModule(module, config.settings, config.faults);
  return config;
}

std::vector<std::string> CommandsSince(const ModuleSimulator& sim, size_t count) {
  const std::vector<std::string> heard = sim.commandsReceived();
  return {heard.begin() + static_cast<std::ptrdiff_t>(std::min(count, heard.size())), heard.end()};
}

class SharedCaseTest : public ::testing::TestWithParam<cases::DialogCase> {
 protected:
  SharedCaseTest() {
    where_.deviceRoot = dir_.MakeDir("dev");
    where_.portDirectory = dir_.MakeDir("ports");
    sim_ = std::make_unique<ModuleSimulator>(ConfigFor(GetParam().module, where_.portDirectory));
  }

  void SetUp() override {
    ASSERT_TRUE(sim_->Start()) << sim_->lastError();
    core_ = std::make_unique<DialogCore>(ctx_, dialog_, host_, where_);
    core_->Initialise();
    core_->StartWorker(dialog_);
    dialog_.SetCurSel(IDC_PORT_BAUD, BaudIndexOf(sim_->settings().uartBaud));
    ASSERT_EQ(dialog_.Control(IDC_COM_PORT).items.size(), 1u);
    ASSERT_TRUE(core_->OnClick(IDC_OPEN));
    ASSERT_TRUE(ctx_.IsPortOpen());
  }

  void TearDown() override {
    core_.reset();
    sim_->Stop();
    EXPECT_EQ(dialog_.lockViolations(), 0) << "a control operation ran under the context lock";
    EXPECT_TRUE(dialog_.misuses().empty()) << dialog_.misuses().front();
  }

  testing::TempDir dir_;
  PortLocations where_;
  std::unique_ptr<ModuleSimulator> sim_;
  LinkContext ctx_;
  FakeDialog dialog_;
  QuietHost host_;
  std::unique_ptr<DialogCore> core_;
};

TEST_P(SharedCaseTest, ClickShowsAndSendsWhatTheCaseSays) {
  const cases::DialogCase& c = GetParam();
  HeadlessCaseRunner runner(ctx_, dialog_, *core_);
  for (const cases::Step& step : c.before) ASSERT_TRUE(runner.Perform(step));
  const size_t warningsBefore = dialog_.warnings().size();
  const std::string logBefore = ctx_.LogText();
  const std::uint64_t requestsBefore = runner.RequestsStarted();
  const size_t heard = sim_->commandsReceived().size();
  ASSERT_TRUE(runner.AwaitPollPhase(c));

  runner.Click(c.button);

  if (c.sent.empty()) {
    runner.ExpectShown(c, warningsBefore);
    runner.ExpectNothingStarted(c, logBefore, requestsBefore);
    // The next request's commands are the first the module hears.
    runner.Click(IDC_GET_POWER);
    ASSERT_TRUE(sim_->WaitForCommands(heard + 2, testing::kPatience));
    EXPECT_EQ(CommandsSince(*sim_, heard), (std::vector<std::string>{"+++", "AT^GPWR"}));
    return;
  }
  ASSERT_TRUE(testing::WaitUntil(
      [&] { return ctx_.LogText().find(c.done, logBefore.size()) != std::string::npos; }))
      << "logged: " << ::testing::PrintToString(ctx_.LogText().substr(logBefore.size()))
      << "; heard: " << ::testing::PrintToString(CommandsSince(*sim_, heard));
  ASSERT_TRUE(runner.AwaitRequestEnd());
  EXPECT_EQ(ctx_.LogText(), logBefore + std::string(c.done));
  const std::vector<std::string> sent = CommandsSince(*sim_, heard);
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], "+++");
  EXPECT_EQ(sent[1], c.sent);
  runner.ExpectShown(c, warningsBefore);
}

std::string SharedCaseName(const ::testing::TestParamInfo<cases::DialogCase>& row) {
  return cases::IdentifierOf(row.param.name);
}

INSTANTIATE_TEST_SUITE_P(SetHopping, SharedCaseTest, ::testing::ValuesIn(cases::SetHoppingCases()),
                         SharedCaseName);
INSTANTIATE_TEST_SUITE_P(PacedRequests, SharedCaseTest,
                         ::testing::ValuesIn(cases::PacedRequestCases()), SharedCaseName);

// A port that opens but will not take the line's settings (an adapter with settings of its
// own) is closed again at once: no box, nothing logged, the row as it was, no port open. Once
// the adapter lets the settings be made, the same Open opens it: the settings alone turned the
// first one away.
TEST(HeadlessDialogOpen, APortThatTakesNoSettingsIsClosedAgainAndNothingChanges) {
  testing::TempDir dir;
  PortLocations where;
  where.deviceRoot = dir.MakeDir("dev");
  where.portDirectory = dir.MakeDir("ports");
  testing::Pty line;
  dir.Symlink("ports/com2001", line.SlavePath());
  LinkContext ctx;
  FakeDialog dialog;
  QuietHost host;
  DialogCore core(ctx, dialog, host, where);
  core.Initialise();
  ASSERT_EQ(dialog.Control(IDC_COM_PORT).items.size(), 1u);
  dialog.SetCurSel(IDC_PORT_BAUD, BaudIndexOf(9600));

  if (line.KeepOwnSettings(true)) {
    EXPECT_TRUE(core.OnClick(IDC_OPEN));
    EXPECT_TRUE(dialog.warnings().empty());
    EXPECT_FALSE(ctx.IsPortOpen());
    EXPECT_TRUE(dialog.Enabled(IDC_OPEN));
    EXPECT_FALSE(dialog.Enabled(IDC_CLOSE));
    EXPECT_TRUE(dialog.Enabled(IDC_COM_PORT));
    EXPECT_FALSE(dialog.Enabled(IDC_READ));
    EXPECT_EQ(dialog.GetCurSel(IDC_COM_PORT), 0);
    EXPECT_EQ(dialog.GetCurSel(IDC_PORT_BAUD), BaudIndexOf(9600));
    EXPECT_EQ(ctx.LogText(), "");
    ASSERT_TRUE(line.KeepOwnSettings(false));
  } else {
    std::cout << "[   NOTE   ] not root: a line's settings cannot be locked; only the open of "
                 "the same port taking them is shown\n";
  }

  EXPECT_TRUE(core.OnClick(IDC_OPEN));
  EXPECT_TRUE(ctx.IsPortOpen());
  EXPECT_TRUE(dialog.warnings().empty());
}

}  // namespace
}  // namespace tolvane
