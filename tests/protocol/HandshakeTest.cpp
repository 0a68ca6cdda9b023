// The answer to "+++", the answer to "ATE", and what is read while idle.
#include "EngineFixture.h"

namespace tolvane {
namespace {

struct HandshakeCase {
  const char* name;
  std::string answer;
  bool readAll;
  std::string log;
  RxState after;
  Strings sent;  // after the "+++"
  bool readAllAfter;
};
void PrintTo(const HandshakeCase& c, std::ostream* os) {
  *os << c.name;
}

const HandshakeCase kHandshakeCases[] = {
    {"Entered", "\r\nEnter Config Mode\r\n", false, "", RX_GET_POWER, {"AT^GPWR"}, false},
    {"ErrorCountsAsEntry", "\r\nERROR\r\n", false, "", RX_GET_POWER, {"AT^GPWR"}, false},
    {"EntryWinsOverBooting",
     "Booting...Enter Config Mode",
     true,
     "",
     RX_GET_POWER,
     {"AT^GPWR"},
     true},
    {"Booting", "\r\nBooting\r\n", true, "Device is booting, Please wait!\r\n", RX_IDLE, {}, false},
    {"OtherTextIsAnError", "\r\nOK\r\n", false, "Error!\r\n", RX_IDLE, {}, false},
    {"OtherTextStopsAChain", "garbage", true, "Getting Parameters Failed!\r\n", RX_IDLE, {}, false},
    {"TextAfterANulIsNotRead",
     std::string("xx\0Enter Config Mode", 20),
     false,
     "Error!\r\n",
     RX_IDLE,
     {},
     false},
    {"ALeadingNulLeavesNoText",
     std::string("\0ERROR", 6),
     true,
     "Getting Parameters Failed!\r\n",
     RX_IDLE,
     {},
     false},
    {"LowerCaseIsNoToken", "enter config mode", false, "Error!\r\n", RX_IDLE, {}, false},
};

class Handshake : public EngineTest, public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(Handshake, ConfigAnswerDecidesTheRequest) {
  const HandshakeCase& c = GetParam();
  Arrange({.readAll = c.readAll});
  StartRequest(ctx_, OP_GET_POWER);

  Poll(c.answer);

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

TEST_F(EngineTest, NothingPendingLogsAnInvalidRequest) {
  StartRequest(ctx_, OP_NONE);
  Poll("Enter Config Mode");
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
