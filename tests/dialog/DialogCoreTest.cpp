// DialogCore with no toolkit at all: the fake dialog's controls and a log window made of a
// string, as a program without a window would drive it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DialogCases.h"
#include "FakeDialog.h"
#include "FakePort.h"
#include "HeadlessCaseRunner.h"
#include "LinkEngineAccess.h"
#include "dialog/DialogCore.h"
#include "dialog/DialogHost.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "protocol/LinkEngine.h"
#include "protocol/RequestTable.h"

namespace tolvane {
namespace {

// The log window as a string; the test plays the user with Type.
class TextHost : public DialogHost {
 public:
  void ReplaceLogWindowText(std::string_view log) override {
    window = log;
    edited = false;
    ++replaces;
  }
  void AppendToLogWindow(std::string_view text, bool) override {
    window += text;
    edited = false;
    appended.emplace_back(text);
  }
  std::string LogWindowText() override { return window; }
  bool LogWindowEdited() override { return edited; }
  void AcceptLogWindowEdits() override { edited = false; }
  void ScrollLogWindowToEnd() override { ++scrolls; }
  void FocusLogWindow() override { focused = true; }
  void PostLogRefresh() override {}

  void Type(std::string_view text) {
    window = text;
    edited = true;
  }

  std::string window;
  bool edited = false;
  bool focused = false;
  int replaces = 0;
  int scrolls = 0;
  std::vector<std::string> appended;
};

class DialogCoreTest : public ::testing::Test {
 protected:
  // The list `id` holding `count` items, the one at `index` selected.
  void Choose(int id, int count, int index) {
    dialog_.ResetContent(id);
    for (int i = 0; i < count; ++i) dialog_.InsertString(id, -1, "item " + std::to_string(i));
    dialog_.SetCurSel(id, index);
  }

  // The command the request started last will send once the module is in configuration
  // mode; empty while none was started.
  std::string PendingCommand() {
    ContextLock hold(ctx_.mutex);
    const Request* request = RequestFor(ctx_.pendingOp);
    return request == nullptr ? std::string() : CommandText(ctx_, *request);
  }

  LinkContext ctx_;
  FakeDialog dialog_;
  TextHost host_;
  DialogCore core_{ctx_, dialog_, host_};
};

TEST_F(DialogCoreTest, RefreshAppendsOnlyWhatTheLogGainedAndScrollsToTheEnd) {
  ctx_.AppendLog("\r\nGet Power Done!\r\n");
  core_.OnLogRefresh();
  ctx_.AppendLog("\r\nGet Frequency Done!\r\n");
  core_.OnLogRefresh();
  core_.OnLogRefresh();  // nothing new: nothing changes

  EXPECT_EQ(host_.appended,
            (std::vector<std::string>{"\r\nGet Power Done!\r\n", "\r\nGet Frequency Done!\r\n"}));
  EXPECT_EQ(host_.replaces, 0);
  EXPECT_EQ(host_.window, ctx_.LogText());
  EXPECT_EQ(host_.scrolls, 3);
}

TEST_F(DialogCoreTest, RefreshAfterTheUserTypedSetsTheWholeLogAgain) {
  ctx_.AppendLog("\r\nGet Power Done!\r\n");
  core_.OnLogRefresh();
  host_.Type("123");
  core_.OnLogRefresh();
  EXPECT_EQ(host_.replaces, 1);
  EXPECT_EQ(host_.window, "\r\nGet Power Done!\r\n");
}

TEST_F(DialogCoreTest, PullTakesTheTypedTextAndKeepsLinesAppendedSinceThePush) {
  ctx_.AppendLog("\r\nGet Power Done!\r\n");
  core_.OnLogRefresh();
  host_.Type("123\r\n");
  ctx_.AppendLog("\r\nGet Frequency Done!\r\n");  // not shown yet
  core_.OnOK();
  EXPECT_EQ(ctx_.LogText(), "123\r\n\r\nGet Frequency Done!\r\n");
  core_.OnLogRefresh();
  EXPECT_EQ(host_.window, ctx_.LogText());
  EXPECT_EQ(host_.appended.back(), "\r\nGet Frequency Done!\r\n");  // appended, not replaced
}

TEST_F(DialogCoreTest, ClearWindowEmptiesTheLogAndTheWindowAndFocusesIt) {
  ctx_.AppendLog("\r\nError!\r\n");
  core_.OnLogRefresh();
  EXPECT_TRUE(core_.OnClick(IDC_CLEAR));
  EXPECT_EQ(ctx_.LogText(), "");
  EXPECT_EQ(host_.window, "");
  EXPECT_TRUE(host_.focused);
}

// With no port listed or open, the port row's buttons refuse, which shows that the click
// reached their handlers; controls without a handler take no click.
TEST_F(DialogCoreTest, PortRowClicksReachTheirHandlersByControlId) {
  const WarningBox expected[] = {{"Invalid port!", "Port Config"}, {"No port open", "Port Config"}};
  EXPECT_TRUE(core_.OnClick(IDC_OPEN));
  EXPECT_TRUE(core_.OnClick(IDC_CLOSE));
  EXPECT_EQ(dialog_.warnings(), (std::vector<WarningBox>{expected[0], expected[1]}));
  EXPECT_FALSE(core_.OnClick(IDC_LOG));
  EXPECT_FALSE(core_.OnClick(IDC_COM_PORT));
}

// A refresh posted before Close and handled after it must not bring back the closed module's
// code or fixed frequency: the members the refresh pushes are emptied with the controls.
TEST_F(DialogCoreTest, ARefreshHandledAfterCloseShowsNothingOfTheClosedModule) {
  FakePort::OpenIn(ctx_);
  {
    ContextLock hold(ctx_.mutex);
    ctx_.codeText = "246810";
    ctx_.fixedFreqSel = "24215";
  }
  dialog_.InsertString(IDC_FIXED_FREQ, -1, "24215");
  core_.PushBindings();
  ASSERT_EQ(dialog_.GetWindowText(IDC_CODE), "246810");
  ASSERT_EQ(dialog_.GetCurSel(IDC_FIXED_FREQ), 0);

  EXPECT_TRUE(core_.OnClick(IDC_CLOSE));
  core_.OnLogRefresh();

  EXPECT_EQ(dialog_.GetWindowText(IDC_CODE), "");
  EXPECT_EQ(dialog_.GetCurSel(IDC_FIXED_FREQ), -1);
}

// Close keeps the code and the channel chosen: the next module may be given the same. The
// first refresh once a port is open again shows them, not one posted before the Close.
TEST_F(DialogCoreTest, TheFirstRefreshAfterReopeningShowsTheKeptCodeAndChannel) {
  FakePort::OpenIn(ctx_);
  {
    ContextLock hold(ctx_.mutex);
    ctx_.codeText = "482913";
    ctx_.fixedFreqSel = "2461";
  }
  for (const char* item : {"2421", "2461"}) dialog_.InsertString(IDC_FIXED_FREQ, -1, item);
  core_.PushBindings();
  EXPECT_TRUE(core_.OnClick(IDC_CLOSE));
  core_.OnLogRefresh();  // posted before the Close
  ASSERT_EQ(dialog_.GetWindowText(IDC_CODE), "");
  ASSERT_EQ(dialog_.GetCurSel(IDC_FIXED_FREQ), -1);

  FakePort::OpenIn(ctx_);  // the next module's port
  core_.OnLogRefresh();

  EXPECT_EQ(dialog_.GetWindowText(IDC_CODE), "482913");
  EXPECT_EQ(dialog_.Selection(IDC_FIXED_FREQ), 1);
}

// The dialog's handlers and a worker driven one poll at a time on a fake port.
class DialogWithEngineTest : public DialogCoreTest {
 protected:
  // The module confirms "+++": the request's command goes out.
  void ConfirmConfigMode() {
    port_->QueueRead("Enter Config Mode");
    engine_.PollOnce();
  }

  RxState State() const { return ctx_.RequestProgress().rxState; }
  std::string CodeText() const {
    ContextLock hold(ctx_.mutex);
    return ctx_.codeText;
  }

  FakePort* port_ = &FakePort::OpenIn(ctx_);
  LinkEngine engine_{ctx_, dialog_};
};

struct RefusalWhileWaiting {
  const char* name;
  std::vector<cases::Step> steps;  // after Set hopping started, before it is pressed again
  WarningBox warning;
};

// A Set hopping waits for the module's "+++" confirmation while the user presses Set again
// and is refused: the waiting request still sends the channel it was started with.
class RefusedSetHoppingTest : public DialogWithEngineTest,
                              public ::testing::WithParamInterface<RefusalWhileWaiting> {};

TEST_P(RefusedSetHoppingTest, LeavesTheChannelTheWaitingRequestSends) {
  HeadlessCaseRunner runner(ctx_, dialog_, core_);
  for (const cases::Step& step : {cases::Learn(1, 20), cases::Click(IDC_FIXED),
                                  cases::Select(IDC_FIXED_FREQ, 0), cases::Click(IDC_SET_HOPPING)}) {
    ASSERT_TRUE(runner.Perform(step));
  }
  ASSERT_TRUE(dialog_.warnings().empty());
  for (const cases::Step& step : GetParam().steps) ASSERT_TRUE(runner.Perform(step));

  runner.Click(IDC_SET_HOPPING);
  ASSERT_FALSE(dialog_.warnings().empty());
  EXPECT_EQ(dialog_.warnings().back(), GetParam().warning);

  ConfirmConfigMode();
  EXPECT_EQ(port_->writes(), (std::vector<std::string>{"+++", "AT^SFIX=1,8160"}));
}

constexpr std::string_view kFixedCaption = "Setting Fixed Frequency";

INSTANTIATE_TEST_SUITE_P(
    DialogCore, RefusedSetHoppingTest,
    ::testing::Values(
        RefusalWhileWaiting{"FixedClickedAgainLeavesNoPick",
                            {cases::Click(IDC_FIXED)},
                            {"Please setting fixed frequency first!", std::string(kFixedCaption)}},
        RefusalWhileWaiting{"BandNoLongerKnown",
                            {cases::Learn(0, 20)},
                            {"Please get frequency first!", std::string(kFixedCaption)}},
        RefusalWhileWaiting{"ListOfAnotherPlan",
                            {cases::Learn(1, 10)},
                            {"Please setting fixed frequency first!", std::string(kFixedCaption)}}),
    [](const ::testing::TestParamInfo<RefusalWhileWaiting>& row) { return row.param.name; });

struct KeyAnswerCase {
  const char* name;
  std::string answer;
};

// A key answer the worker read just before the user closed the port, handled after the Close:
// the closed dialog stays as the Close left it, and the request waits as it was.
class KeyAnswerAfterCloseTest : public DialogWithEngineTest,
                                public ::testing::WithParamInterface<KeyAnswerCase> {};

TEST_P(KeyAnswerAfterCloseTest, ChangesNothing) {
  EXPECT_TRUE(core_.OnClick(IDC_GET_CODE));
  ConfirmConfigMode();
  ASSERT_EQ(State(), RX_GET_KEY);
  engine_.PollOnce();  // the poll that reads the answer, handled below
  EXPECT_TRUE(core_.OnClick(IDC_CLOSE));
  const std::string codeBefore = CodeText();
  const std::string logBefore = ctx_.LogText();

  LinkEngineAccess::HandleLastRead(engine_, RX_GET_KEY, GetParam().answer);

  EXPECT_EQ(CodeText(), codeBefore);
  EXPECT_FALSE(dialog_.Checked(IDC_ENC_ENABLE));
  EXPECT_FALSE(dialog_.Checked(IDC_ENC_DISABLE));
  EXPECT_FALSE(dialog_.Enabled(IDC_CODE));
  EXPECT_EQ(ctx_.LogText(), logBefore);
  EXPECT_EQ(State(), RX_GET_KEY);
}

INSTANTIATE_TEST_SUITE_P(DialogCore, KeyAnswerAfterCloseTest,
                         ::testing::Values(KeyAnswerCase{"Code", "\r\n+KEY:\"482913\"\r\nOK\r\n"},
                                           KeyAnswerCase{"CodeCutAfterItsQuote", "+KEY:\"4829"},
                                           KeyAnswerCase{"NoQuote", "+KEY:"},
                                           KeyAnswerCase{"EncryptionOff", "+KEY:9174"}),
                         [](const ::testing::TestParamInfo<KeyAnswerCase>& row) {
                           return row.param.name;
                         });

// Close leaves a read waiting as it was; once a port is open again, its answer is handled.
TEST_F(DialogWithEngineTest, AReadLeftWaitingByCloseIsAnsweredAfterTheReopen) {
  EXPECT_TRUE(core_.OnClick(IDC_GET_CODE));
  ConfirmConfigMode();
  EXPECT_TRUE(core_.OnClick(IDC_CLOSE));
  port_ = &FakePort::OpenIn(ctx_);

  port_->QueueRead("\r\n+KEY:\"482913\"\r\nOK\r\n");
  engine_.PollOnce();

  EXPECT_EQ(CodeText(), "482913");
  EXPECT_TRUE(dialog_.Checked(IDC_ENC_ENABLE));
  EXPECT_TRUE(dialog_.Enabled(IDC_CODE));
  EXPECT_EQ(State(), RX_IDLE);
}

// The buttons' refusals every front end runs (tests/cases): each box or log line, and no
// request started.
class RefusalTest : public DialogCoreTest,
                    public ::testing::WithParamInterface<cases::DialogCase> {};

TEST_P(RefusalTest, RefusedRequestWarnsOrLogsAndStartsNothing) {
  const cases::DialogCase& c = GetParam();
  HeadlessCaseRunner runner(ctx_, dialog_, core_);
  for (const cases::Step& step : c.before) ASSERT_TRUE(runner.Perform(step));
  const size_t warningsBefore = dialog_.warnings().size();
  const std::string logBefore = ctx_.LogText();
  const std::uint64_t requestsBefore = runner.RequestsStarted();

  runner.Click(c.button);

  runner.ExpectShown(c, warningsBefore);
  runner.ExpectNothingStarted(c, logBefore, requestsBefore);
}

INSTANTIATE_TEST_SUITE_P(DialogCore, RefusalTest, ::testing::ValuesIn(cases::RefusalCases()),
                         [](const ::testing::TestParamInfo<cases::DialogCase>& row) {
                           return cases::IdentifierOf(row.param.name);
                         });

TEST_F(DialogCoreTest, OptionButtonsSwitchTheirControls) {
  dialog_.SetWindowText(IDC_CODE, "135792");
  EXPECT_TRUE(core_.OnClick(IDC_ENC_DISABLE));
  EXPECT_FALSE(dialog_.Enabled(IDC_CODE));
  EXPECT_EQ(dialog_.GetWindowText(IDC_CODE), "");
  EXPECT_TRUE(core_.OnClick(IDC_ENC_ENABLE));
  EXPECT_TRUE(dialog_.Enabled(IDC_CODE));
  EXPECT_TRUE(core_.OnClick(IDC_P2P));
  EXPECT_FALSE(dialog_.Enabled(IDC_MODE));
  EXPECT_TRUE(core_.OnClick(IDC_REPEATER));
  EXPECT_TRUE(dialog_.Enabled(IDC_MODE));
  EXPECT_TRUE(dialog_.warnings().empty());
}

struct ListSetCase {
  int button;
  int list;
  int count;
  int index;
  std::string command;  // empty: refused with `warning`
  WarningBox warning;
};

// A Set button next to a list sends the value its selected item stands for; a selection the
// request has no value for is refused like none, and nothing is sent.
TEST_F(DialogCoreTest, ListSetsSendTheValueOfTheSelectedItemOrRefuseIt) {
  const ListSetCase cases[] = {
      {IDC_SET_POWER, IDC_POWER, 3, 2, "AT^SPWR=3", {}},
      {IDC_SET_BAND, IDC_BAND, 3, 0, "AT^SCHN=1", {}},
      {IDC_SET_UART_BAUD, IDC_UART_BAUD, 8, 6, "AT^SBR=115200", {}},
      {IDC_SET_UART_BAUD, IDC_UART_BAUD, 9, 8, "", {"Invalid baudrate!", "Baudrate Config"}},
      {IDC_SET_BANDWIDTH, IDC_BANDWIDTH, 4, 1, "AT^SBW=2", {}},
      {IDC_SET_BANDWIDTH, IDC_BANDWIDTH, 4, 3, "AT^SBW=5", {}},
      {IDC_SET_BANDWIDTH, IDC_BANDWIDTH, 5, 4, "", {"Invalid bandwidth!!!", "Channel Config"}},
  };
  for (const ListSetCase& c : cases) {
    SCOPED_TRACE(c.command.empty() ? c.warning.text : c.command);
    {
      ContextLock hold(ctx_.mutex);
      ctx_.pendingOp = OP_NONE;
    }
    Choose(c.list, c.count, c.index);
    const size_t warningsBefore = dialog_.warnings().size();
    EXPECT_TRUE(core_.OnClick(c.button));
    EXPECT_EQ(PendingCommand(), c.command);
    if (c.command.empty()) {
      ASSERT_EQ(dialog_.warnings().size(), warningsBefore + 1);
      EXPECT_EQ(dialog_.warnings().back(), c.warning);
    } else {
      EXPECT_EQ(dialog_.warnings().size(), warningsBefore);
    }
  }
}

struct ReadCase {
  int button;
  PendingOp op;
  bool readAll;
  int band;  // what the context keeps of a learnt band 2 and bandwidth 10 MHz
  int bandwidthMHz;
};

// A read button starts its read; Read marks the chain, and the band and bandwidth reads
// forget the value they will learn again.
TEST_F(DialogCoreTest, ReadButtonsStartTheirReadAndForgetWhatItWillTellAgain) {
  const ReadCase cases[] = {
      {IDC_READ, OP_READ_ALL, true, 2, 10},
      {IDC_GET_POWER, OP_GET_POWER, false, 2, 10},
      {IDC_GET_BAND, OP_GET_BAND, false, 0, 10},
      {IDC_GET_UART_BAUD, OP_GET_UART_BAUD, false, 2, 10},
      {IDC_GET_CODE, OP_GET_KEY, false, 2, 10},
      {IDC_GET_BANDWIDTH, OP_GET_BANDWIDTH, false, 2, 0},
      {IDC_GET_HOPPING, OP_GET_HOPPING, false, 2, 10},
      {IDC_GET_MODE, OP_GET_WORK_MODE, false, 2, 10},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.op);
    {
      ContextLock hold(ctx_.mutex);
      ctx_.pendingOp = OP_NONE;
      ctx_.readAll = false;
      ctx_.band = 2;
      ctx_.bandwidthMHz = 10;
    }
    EXPECT_TRUE(core_.OnClick(c.button));
    ContextLock hold(ctx_.mutex);
    EXPECT_EQ(ctx_.pendingOp, c.op);
    EXPECT_EQ(ctx_.rxState, RX_AWAIT_CONFIG);
    EXPECT_EQ(ctx_.readAll, c.readAll);
    EXPECT_EQ(ctx_.band, c.band);
    EXPECT_EQ(ctx_.bandwidthMHz, c.bandwidthMHz);
  }
  EXPECT_TRUE(dialog_.warnings().empty());
}

}  // namespace
}  // namespace tolvane
