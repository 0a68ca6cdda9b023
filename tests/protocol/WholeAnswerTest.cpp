// An answer is judged once it is whole: a read that stops inside a line waits for the next
// one, and a poll that finds the line quiet judges what came so far.
#include <optional>

#include "EngineFixture.h"

namespace tolvane {
namespace {

// One poll: the bytes it reads, or nothing (the line is quiet).
using WholeAnswerRead = std::optional<std::string>;
const WholeAnswerRead kQuietPoll = std::nullopt;

struct WholeAnswerCase {
  const char* name;
  PendingOp op;  // the request started before the first poll
  std::vector<WholeAnswerRead> polls;
  std::string log;
  RxState after;
  Strings sent{};  // after the "+++"
};

const std::string kReadOfNoise(kReceiveCapacity, '#');

const WholeAnswerCase kWholeAnswerCases[] = {
    {.name = "ConfirmationCutInsideALineIsJoined",
     .op = OP_GET_POWER,
     .polls = {"\r\nEnter Con", "fig Mode\r\n"},
     .log = "",
     .after = RX_GET_POWER,
     .sent = {"AT^GPWR"}},
    {.name = "AnswerInThreePiecesIsJoined",
     .op = OP_GET_BAND,
     .polls = {"\r\nERR", "O", "R\r\n"},
     .log = "",
     .after = RX_GET_BAND,
     .sent = {"AT^GCHN"}},
    {.name = "AQuietPollJudgesWhatCameSoFar",
     .op = OP_GET_POWER,
     .polls = {"\r\nEnter Con", kQuietPoll, "fig Mode\r\n"},
     .log = "Error!\r\n",
     .after = RX_IDLE},
    // An echo with a line end of its own is a whole line: judged alone.
    {.name = "ACutAfterAWholeLineIsJudgedInParts",
     .op = OP_GET_POWER,
     .polls = {"+++\r\n", "\r\nEnter Config Mode\r\n"},
     .log = "Error!\r\n",
     .after = RX_IDLE},
    // Every answer opens with a line break; read alone, it is no answer yet.
    {.name = "LineBreaksAloneWaitForTheLineAfterThem",
     .op = OP_GET_POWER,
     .polls = {"\r\n", "Enter Config Mode\r\n"},
     .log = "",
     .after = RX_GET_POWER,
     .sent = {"AT^GPWR"}},
    {.name = "LineBreaksAloneWaitThroughAQuietPoll",
     .op = OP_GET_POWER,
     .polls = {"\r", kQuietPoll, "\nEnter Config Mode\r\n"},
     .log = "",
     .after = RX_GET_POWER,
     .sent = {"AT^GPWR"}},
    // A read that stops between the CR and the LF of an answer's last line end: that LF waits
    // for the next answer instead of being judged as one.
    {.name = "ALineFeedLeftOverWaitsForTheNextAnswer",
     .op = OP_GET_POWER,
     .polls = {"\r\nEnter Config Mode\r", "\n", kQuietPoll, "\r\n^GPWR:2\r\nOK\r\n"},
     .log = "\r\nGet Power Done!\r\n",
     .after = RX_IDLE,
     .sent = {"AT^GPWR"}},
    // The text ends at the answer's first NUL, however the reads cut the answer; once a NUL
    // has come nothing later can change the text, so it is judged at once.
    {.name = "ANulInsideTheReadEndsTheText",
     .op = OP_GET_POWER,
     .polls = {std::string("\r\nEnter Con\0fig Mode\r\n", 22)},
     .log = "Error!\r\n",
     .after = RX_IDLE},
    {.name = "ANulInAReadThatStopsInsideALineIsJudgedAtOnce",
     .op = OP_GET_POWER,
     .polls = {std::string("\r\nEnter Con\0fig Mo", 18)},
     .log = "Error!\r\n",
     .after = RX_IDLE},
    {.name = "ANulAtTheStartOfTheNextReadEndsTheText",
     .op = OP_GET_POWER,
     .polls = {"\r\nEnter Con", std::string("\0fig Mode\r\n", 11)},
     .log = "Error!\r\n",
     .after = RX_IDLE},
    {.name = "NulsAfterALineEndAreJudgedAtOnce",
     .op = OP_GET_POWER,
     .polls = {std::string("\r\nEnter Config Mode\r\n\0\0", 23)},
     .log = "",
     .after = RX_GET_POWER,
     .sent = {"AT^GPWR"}},
    {.name = "NoiseAsLongAsAReadIsJudgedAtOnce",
     .op = OP_GET_POWER,
     .polls = {kReadOfNoise, "\r\nEnter Config Mode\r\n"},
     .log = "Error!\r\n",
     .after = RX_IDLE},
};

class AnswerInPieces : public EngineTest, public ::testing::WithParamInterface<WholeAnswerCase> {};

TEST_P(AnswerInPieces, IsJudgedOnceWholeOrOnceTheLineIsQuiet) {
  const WholeAnswerCase& c = GetParam();
  StartRequest(ctx_, c.op);
  for (const WholeAnswerRead& read : c.polls) {
    if (read) {
      Poll(*read);
    } else {
      EmptyPolls(1);
    }
  }
  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), c.after);
  Strings sent{"+++"};
  sent.insert(sent.end(), c.sent.begin(), c.sent.end());
  EXPECT_EQ(Sent(), sent);
}

INSTANTIATE_TEST_SUITE_P(WholeAnswers, AnswerInPieces, ::testing::ValuesIn(kWholeAnswerCases),
                         CaseName());

// A poll that judges held text is the end of a read, not silence: the next step of a chain
// still gets its whole window.
TEST_F(EngineTest, AQuietPollThatJudgesHeldTextDoesNotCountAsSilence) {
  Arrange({.readAll = true, .chainOk = true});
  Answer(RX_GET_POWER, "\r\n^GPWR:2\r\nOK");
  ASSERT_EQ(State(), RX_GET_BAND);
  EXPECT_EQ(engine_.silentPolls(), 0);
}

// Line breaks alone are no answer: the request's silence window runs on through them.
TEST_F(EngineTest, LineBreaksAloneAndThenNothingAreSilence) {
  StartRequest(ctx_, OP_GET_POWER);
  Poll("\r\n");
  EmptyPolls(kSilenceLimit);
  EXPECT_EQ(Log(), "");
  EmptyPolls(1);
  EXPECT_EQ(Log(), "\r\nError!\r\n");
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_EQ(Sent(), Strings{"+++"});
}

// Text held when a request starts was read before its "+++" went out: it is not joined to the
// request's answer.
TEST_F(EngineTest, TextHeldWhenARequestStartsIsNoPartOfItsAnswer) {
  Poll("\r\nEnter Con");  // no request waits: nothing to judge yet
  ASSERT_TRUE(LinkEngineAccess::Holding(engine_));
  StartRequest(ctx_, OP_GET_POWER);
  Arrive("fig Mode\r\n");
  EXPECT_EQ(Log(), "Error!\r\n");
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_EQ(Sent(), Strings{"+++"});
}

// The first half of an answer read before a Close is not joined to what the reopened port
// brings.
TEST_F(EngineTest, TextHeldWhenThePortClosesIsDropped) {
  StartRequest(ctx_, OP_GET_POWER);
  Poll("\r\nEnter Con");
  {
    ContextLock hold(ctx_.mutex);
    ctx_.ClosePort();
  }
  FakePort& reopened = FakePort::OpenIn(ctx_);
  {
    ContextLock hold(ctx_.mutex);
    ctx_.rxState = RX_AWAIT_CONFIG;
  }
  reopened.QueueRead("fig Mode\r\n");
  engine_.PollOnce();
  EXPECT_EQ(Log(), "Error!\r\n");
  EXPECT_TRUE(reopened.writes().empty());
}

}  // namespace
}  // namespace tolvane
