// The answer to "+++", the answer to "ATE", and what is read while idle.
#include "EngineFixture.h"

namespace tolvane {
namespace {

// Checks how the engine treats text that arrives around config mode: on entry, on exit and while
// idle. The table rows start a power request, feed one answer to the "+++" and compare the log,
// the next state, the commands sent and whether a read-all goes on. The single tests after it
// cover a request with nothing pending, the wait for the exit text, discarded idle input and the
// refresh at start.
struct HandshakeCase {
  const char* name;
  std::string answer;
  bool readAll = false;
  std::string log;
  RxState after = RX_IDLE;
  Strings sent{};  // after the "+++"
  bool readAllAfter = false;
};

// The entry text and ERROR both lead on to the pending command, and entry wins when Booting is
// present too. Anything else ends idle and stops a read-all, which also changes the log line for
// unknown text. The explicit lengths, 20 and 6, keep the embedded NUL and what follows it in the
// string; the tokens behind it must not be found.
const HandshakeCase kHandshakeCases[] = {
    {.name = "Entered",
     .answer = "\r\nEnter Config Mode\r\n",
     .log = "",
     .after = RX_GET_POWER,
     .sent = {"AT^GPWR"}},
    {.name = "ErrorCountsAsEntry",
     .answer = "\r\nERROR\r\n",
     .log = "",
     .after = RX_GET_POWER,
     .sent = {"AT^GPWR"}},
    {.name = "EntryWinsOverBooting",
     .answer = "Booting...Enter Config Mode",
     .readAll = true,
     .log = "",
     .after = RX_GET_POWER,
     .sent = {"AT^GPWR"},
     .readAllAfter = true},
    {.name = "Booting",
     .answer = "\r\nBooting\r\n",
     .readAll = true,
     .log = "Device is booting, Please wait!\r\n"},
    {.name = "OtherTextIsAnError", .answer = "\r\nOK\r\n", .log = "Error!\r\n"},
    {.name = "OtherTextStopsAChain",
     .answer = "garbage",
     .readAll = true,
     .log = "Getting Parameters Failed!\r\n"},
    {.name = "TextAfterANulIsNotRead",
     .answer = std::string("xx\0Enter Config Mode", 20),
     .log = "Error!\r\n"},
    {.name = "ALeadingNulLeavesNoText",
     .answer = std::string("\0ERROR", 6),
     .readAll = true,
     .log = "Getting Parameters Failed!\r\n"},
    {.name = "LowerCaseIsNoToken", .answer = "enter config mode", .log = "Error!\r\n"},
};

class Handshake : public EngineTest, public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(Handshake, ConfigAnswerDecidesTheRequest) {
  const HandshakeCase& c = GetParam();
  Arrange({.readAll = c.readAll});
  // Sends the "+++" and leaves power as the pending request, which is why an accepted entry is
  // followed by AT^GPWR.
  StartRequest(ctx_, OP_GET_POWER);

  Arrive(c.answer);

  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), c.after);
  Strings sent{"+++"};
  sent.insert(sent.end(), c.sent.begin(), c.sent.end());
  EXPECT_EQ(Sent(), sent);
  EXPECT_EQ(ReadAll(), c.readAllAfter);
  EXPECT_GE(refreshes_, 1);
}

INSTANTIATE_TEST_SUITE_P(AnswersToEnter, Handshake, ::testing::ValuesIn(kHandshakeCases),
                         CaseName());

// The "+++" goes out even with no operation pending; the entry answer then finds nothing to send,
// logs that and returns to idle.
TEST_F(EngineTest, NothingPendingLogsAnInvalidRequest) {
  StartRequest(ctx_, OP_NONE);
  Arrive("Enter Config Mode");
  EXPECT_EQ(Log(), "-----Invalid cfg type------\r\n");
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_EQ(Sent(), Strings{"+++"});
}

TEST_F(EngineTest, ExitAnswerEndsTheWaitAndOtherTextKeepsIt) {
  Answer(RX_AWAIT_EXIT, "\r\nOK\r\n");
  EXPECT_EQ(State(), RX_AWAIT_EXIT);
  Answer(RX_AWAIT_EXIT, "\r\nExit Config Mode\r\n");
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_EQ(Log(), "");
}

TEST_F(EngineTest, IdleDiscardsWhatArrivesAndOnlyRefreshes) {
  // Both chain flags are on and the text holds an entry token and a power answer, so handling any
  // of it would show in the log, the state, the commands or the power list.
  Arrange({.readAll = true, .chainOk = true});
  Answer(RX_IDLE, "\r\nEnter Config Mode\r\n^GPWR:2\r\nOK\r\n");
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(dialog_.Selection(IDC_POWER), -1);
  EXPECT_EQ(refreshes_, 1);
}

TEST_F(EngineTest, StartPostsTheFirstRefresh) {
  engine_.Start();
  EXPECT_EQ(refreshes_, 1);
}

}  // namespace
}  // namespace tolvane
