// The request handlers on the real Win32 dialog against module simulators on Wine COM ports:
// every Set reaches the module, and the shared cases (tests/cases) of refused choices, of Set
// on the hopping row and of requests pressed at every moment of the poll period on a slow line
// show and send what they say.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "DialogCases.h"
#include "DialogFlowFixture.h"
#include "PollPhase.h"
#include "EnvironmentValues.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "protocol/RequestTable.h"

namespace tolvane::win32::test {
namespace {

using ::testing::ElementsAre;
using tolvane::testing::NumberFromEnvironment;

constexpr int kNewUartBaud = 38400;

struct SetRow {
  const char* name;
  std::function<void(DialogHarness&)> choose;  // then the button is clicked
  int button;
  const char* done;
};

// In order on one module: the band and bandwidth set first are the ones the fixed list is
// built for, and the new UART rate comes last, as the module switches to it.
std::vector<SetRow> SetRows() {
  return {
      {"power", [](DialogHarness& d) { d.Select(IDC_POWER, 0); }, IDC_SET_POWER,
       "\r\nSet Power Done!\r\n"},
      {"band", [](DialogHarness& d) { d.Select(IDC_BAND, 1); }, IDC_SET_BAND,
       "\r\nSet Frequency Done!\r\n"},
      {"bandwidth", [](DialogHarness& d) { d.Select(IDC_BANDWIDTH, 2); }, IDC_SET_BANDWIDTH,
       "\r\nSet Bandwidth Done\r\n"},
      {"encryption code",
       [](DialogHarness& d) {
         d.Click(IDC_ENC_ENABLE);
         d.Type(IDC_CODE, "135792");
       },
       IDC_SET_CODE, "\r\nSet Encryption Done!\r\n"},
      {"fixed channel",
       [](DialogHarness& d) {
         d.Click(IDC_FIXED);
         d.Select(IDC_FIXED_FREQ, 1);  // "1442"
       },
       IDC_SET_HOPPING, "\r\nSetting Fixed-Frequency Done\r\n"},
      {"repeater sub-mode",
       [](DialogHarness& d) {
         d.Click(IDC_REPEATER);
         d.Select(IDC_MODE, 0);  // "Tx"
       },
       IDC_SET_MODE, "\r\nSetting Working Mode Done\r\n"},
      {"UART baud rate", [](DialogHarness& d) { d.Select(IDC_UART_BAUD, BaudIndex(kNewUartBaud)); },
       IDC_SET_UART_BAUD, "\r\nSet Baudrate Done!\r\n"},
  };
}

class Win32DialogRequests : public Win32DialogFlow {
 protected:
  bool Idle() {
    return WaitUntil([&] { return dialog_.context().RequestProgress().rxState == RX_IDLE; });
  }

  std::uint64_t RequestsStarted() {
    ContextLock hold(dialog_.context().mutex);
    return dialog_.context().requestSerial;
  }
};

// Each Set is answered as done, and a Read on a fresh open of the port (at the module's new
// rate) shows every changed setting: the module has them.
TEST_F(Win32DialogRequests, EachSetReachesTheModule) {
  ASSERT_TRUE(OpenPort(links_.settableCom));
  dialog_.Click(IDC_READ);
  ASSERT_TRUE(ReadFinishes()) << dialog_.Text(IDC_LOG);
  ASSERT_EQ(dialog_.Selection(IDC_POWER), 1);  // the module's own settings differ
  ASSERT_TRUE(dialog_.Checked(IDC_HOPPING));

  for (const SetRow& row : SetRows()) {
    SCOPED_TRACE(row.name);
    row.choose(dialog_);
    dialog_.Click(row.button);
    ASSERT_TRUE(LogShows(row.done)) << dialog_.Text(IDC_LOG);
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(dialog_.BoxShowing());
  }

  dialog_.Click(IDC_CLOSE);
  ASSERT_TRUE(WaitUntil([&] { return dialog_.Enabled(IDC_OPEN); }));
  dialog_.Click(IDC_CLEAR);
  ASSERT_TRUE(OpenPort(links_.settableCom, kNewUartBaud));
  dialog_.Click(IDC_READ);
  ASSERT_TRUE(ReadFinishes()) << dialog_.Text(IDC_LOG);
  EXPECT_EQ(dialog_.Selection(IDC_POWER), 0);
  EXPECT_EQ(dialog_.Selection(IDC_BAND), 1);
  EXPECT_EQ(dialog_.Selection(IDC_BANDWIDTH), 2);
  EXPECT_EQ(dialog_.Selection(IDC_UART_BAUD), BaudIndex(kNewUartBaud));
  EXPECT_TRUE(dialog_.Checked(IDC_ENC_ENABLE));
  EXPECT_TRUE(WaitUntil([&] { return dialog_.Text(IDC_CODE) == "135792"; }))
      << dialog_.Text(IDC_CODE);
  EXPECT_TRUE(dialog_.Checked(IDC_FIXED));
  EXPECT_THAT(dialog_.Items(IDC_FIXED_FREQ), ElementsAre("1432", "1442"));
  EXPECT_EQ(dialog_.Selection(IDC_FIXED_FREQ), 1);
  EXPECT_TRUE(dialog_.Checked(IDC_REPEATER));
  EXPECT_EQ(dialog_.Selection(IDC_MODE), 0);
}

// The shared dialog cases (tests/cases) on a fresh dialog, opened on the case's module.
class Win32DialogCases : public Win32DialogRequests,
                         public ::testing::WithParamInterface<cases::DialogCase> {
 protected:
  // False when the step is a wait that ran out.
  bool Perform(const cases::Step& step) {
    switch (step.act) {
      case cases::Act::Click:
        dialog_.Click(step.id);
        return true;
      case cases::Act::Select:
        dialog_.Select(step.id, step.index);
        return true;
      case cases::Act::Type:
        dialog_.Type(step.id, step.text);
        return true;
      case cases::Act::Learn: {
        ContextLock hold(dialog_.context().mutex);
        dialog_.context().band = step.band;
        dialog_.context().bandwidthMHz = step.bandwidthMHz;
        return true;
      }
      case cases::Act::CompactModel: {
        ContextLock hold(dialog_.context().mutex);
        dialog_.context().compactModel = true;
        return true;
      }
      case cases::Act::AwaitIdle:
        return RequestEnded();
    }
    return false;
  }

  // Ended, and its last line shown: the refresh the line posted may still be queued when the
  // worker is already idle, and a log taken before it lands would lack the line.
  bool RequestEnded() {
    return WaitUntil([&] {
      const LinkContext::Progress progress = dialog_.context().RequestProgress();
      return progress.rxState == RX_IDLE && progress.pendingOp == OP_NONE && !progress.readAll &&
             dialog_.Text(IDC_LOG) == dialog_.context().LogText();
    });
  }

  // The command the request that logs `done` sends, as the context's values make it now.
  std::string CommandLogging(std::string_view done) {
    for (const Request& request : Requests()) {
      if (request.done != done) continue;
      ContextLock hold(dialog_.context().mutex);
      return CommandText(dialog_.context(), request);
    }
    return "no request logs " + std::string(done);
  }

  // For a case timed against the poll period: waits for the moment of the period its click
  // comes at. False when no poll came.
  bool AwaitPollPhase(const cases::DialogCase& c) {
    if (c.afterPollMs < 0) return true;
    const std::shared_ptr<cases::PollStarts> polls = cases::WatchPolls(dialog_.context());
    return polls && polls->AwaitPhase(std::chrono::milliseconds(c.afterPollMs),
                                      std::chrono::seconds(20));
  }

  void ExpectFixedControls(const cases::DialogCase& c) {
    if (c.fixedItems) {
      EXPECT_EQ(dialog_.Items(IDC_FIXED_FREQ), *c.fixedItems);
    }
    if (c.fixedSelection) {
      EXPECT_EQ(dialog_.Selection(IDC_FIXED_FREQ), *c.fixedSelection);
    }
    if (c.fixedChecked) {
      EXPECT_EQ(dialog_.Checked(IDC_FIXED), *c.fixedChecked);
    }
  }
};

TEST_P(Win32DialogCases, ClickShowsAndSendsWhatTheCaseSays) {
  const cases::DialogCase& c = GetParam();
  const cases::ModuleSpec& module = cases::SpecOf(c.module);
  ASSERT_TRUE(OpenPort(NumberFromEnvironment(module.win32Variable.data()), module.uartBaud));
  for (const cases::Step& step : c.before) ASSERT_TRUE(Perform(step));
  const std::string logBefore = dialog_.Text(IDC_LOG);
  const std::uint64_t started = RequestsStarted();
  ASSERT_TRUE(AwaitPollPhase(c));

  if (c.warning) {
    dialog_.ClickRaisingBox(c.button);
    const SeenBox box = dialog_.AnswerWarning();
    EXPECT_EQ(box.text, c.warning->text);
    EXPECT_EQ(box.caption, c.warning->caption);
  } else {
    dialog_.Click(c.button);
  }

  if (c.sent.empty()) {
    EXPECT_EQ(RequestsStarted(), started);
    EXPECT_TRUE(RequestEnded());
    EXPECT_EQ(dialog_.Text(IDC_LOG), logBefore + std::string(c.logged));
  } else {
    ASSERT_TRUE(LogShows(c.done)) << dialog_.Text(IDC_LOG);
    ASSERT_TRUE(RequestEnded());
    EXPECT_EQ(dialog_.Text(IDC_LOG), logBefore + std::string(c.done));
    EXPECT_EQ(RequestsStarted(), started + 1);
    EXPECT_EQ(CommandLogging(c.done), c.sent);
  }
  EXPECT_FALSE(dialog_.BoxShowing());
  ExpectFixedControls(c);
}

std::string CaseName(const ::testing::TestParamInfo<cases::DialogCase>& row) {
  return cases::IdentifierOf(row.param.name);
}

INSTANTIATE_TEST_SUITE_P(Refusals, Win32DialogCases, ::testing::ValuesIn(cases::RefusalCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(SetHopping, Win32DialogCases,
                         ::testing::ValuesIn(cases::SetHoppingCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(PacedRequests, Win32DialogCases,
                         ::testing::ValuesIn(cases::PacedRequestCases()), CaseName);

}  // namespace
}  // namespace tolvane::win32::test
