/*
 * Drives ComPortClient without a socket: the tests hand Receive() what a server would send and
 * check the phase, the replies and the data passed on. Start() must come first, since it produces
 * the client's offers, against which later requests are judged. The client then waits for
 * agreement on COM-PORT-OPTION, asks for its rate and opens only when the reply names that same
 * rate. Output gathers over calls, so a test clears sent_ to see what the next step adds.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TelnetBytes.h"
#include "serial/network/ComPortClient.h"
#include "serial/network/OptionNegotiation.h"

namespace tolvane {
namespace {

using namespace testing;
using telnet::ComPortClient;
using Phase = ComPortClient::Phase;

struct NegotiationCase {
  const char* name;
  std::string fromServer;  // option requests, one after another
  // Empty where the request changes nothing; answering those too could set two telnet peers
  // replying to each other without end.
  std::string expectedReplies;
};

// Options the client wants are BINARY and SGA both ways and COM-PORT-OPTION from its side;
// they are offered before any of these arrive.
const NegotiationCase kNegotiationCases[] = {
    {"an offer accepted is not acknowledged again", Bytes({IAC, DO, 0, IAC, WILL, 0, IAC, DO, 0}), ""},
    {"an unknown DO is refused once however often it comes",
     Bytes({IAC, DO, 24, IAC, DO, 24, IAC, DO, 24}), Bytes({IAC, WONT, 24})},
    {"an unknown WILL is refused once", Bytes({IAC, WILL, 1, IAC, WILL, 1}), Bytes({IAC, DONT, 1})},
    {"a refusal of an offer is not answered", Bytes({IAC, DONT, 3, IAC, WONT, 3}), ""},
    {"a wanted option switched off is acknowledged once",
     Bytes({IAC, DO, 0, IAC, DONT, 0, IAC, DONT, 0}), Bytes({IAC, WONT, 0})},
    {"each state change is answered, not each request",
     Bytes({IAC, WILL, 3, IAC, WONT, 3, IAC, WILL, 3, IAC, WILL, 3}),
     Bytes({IAC, DONT, 3, IAC, DO, 3})},
    {"COM-PORT-OPTION from the server's side is not taken", Bytes({IAC, WILL, COM_PORT}),
     Bytes({IAC, DONT, COM_PORT})},
};

TEST(OptionNegotiationTest, AnswersEachChangeOnceAndRefusesWhatItDoesNotTake) {
  for (const NegotiationCase& c : kNegotiationCases) {
    ComPortClient client(115200, {});
    ASSERT_EQ(client.Start(), ClientOffers());
    std::string replies;
    std::string data;
    client.Receive(c.fromServer, replies, data);
    // Traced for WILL 3, WONT 3, WILL 3, WILL 3: the first only agrees to the offer, the second
    // draws DONT 3, the third DO 3, and the last changes nothing.
    EXPECT_EQ(replies, c.expectedReplies) << c.name;
    EXPECT_EQ(data, "") << c.name;
  }
}

// A client that has offered its options, fed the server's side piece by piece.
class ComPortClientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(client_.Start(), ClientOffers()); }

  void Receive(const std::string& bytes) { client_.Receive(bytes, sent_, data_); }

  std::vector<std::string> events_;
  ComPortClient client_{115200, [this](std::string_view line) { events_.emplace_back(line); }};
  std::string sent_;
  std::string data_;
};

TEST_F(ComPortClientTest, AsksForTheRateOnAgreementAndSetsTheLineOnItsReply) {
  Receive(Bytes({IAC, DO, COM_PORT}));
  EXPECT_EQ(client_.phase(), Phase::AwaitingRate);
  // The rate travels as four bytes, high byte first: 00 01 c2 00 is 1 * 65536 + 194 * 256 =
  // 115200.
  EXPECT_EQ(sent_, ComPort({1, 0, 1, 0xc2, 0}));

  sent_.clear();
  // The reply splits one call's text in two: what precedes it is kept as textBeforeOpen(), what
  // follows is module data.
  Receive("noise from before" + ComPort({101, 0, 1, 0xc2, 0}) + "module data");
  EXPECT_EQ(client_.phase(), Phase::Open);
  EXPECT_EQ(client_.confirmedRate(), 115200u);
  EXPECT_EQ(sent_, ClientLineSettings());
  EXPECT_EQ(data_, "module data");
  EXPECT_EQ(client_.textBeforeOpen(), "noise from before");
  EXPECT_NE(std::find(events_.begin(), events_.end(), "the server confirmed 115200 baud"),
            events_.end());
}

TEST_F(ComPortClientTest, SameOutcomeWhereverTheServerStreamIsCut) {
  const std::string stream = Bytes({IAC, WILL, 0, IAC, DO, COM_PORT, IAC, DO, 24}) +
                             ComPort({101, 0, 1, 0xc2, 0}) + ComPort({107, IAC, IAC}) +
                             Bytes({'x', IAC, IAC, 'y'});
  // Cuts at 0 and at size() give one call nothing; others part an IAC from its command or split a
  // reply, so parsing state must outlive a call.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    ComPortClient client(115200, {});
    client.Start();
    std::string sent;
    std::string data;
    client.Receive(stream.substr(0, cut), sent, data);
    client.Receive(stream.substr(cut), sent, data);
    EXPECT_EQ(client.phase(), Phase::Open) << cut;
    EXPECT_EQ(data, Bytes({'x', 0xff, 'y'})) << cut;
    EXPECT_EQ(sent, ComPort({1, 0, 1, 0xc2, 0}) + Bytes({IAC, WONT, 24}) + ClientLineSettings())
        << cut;
  }
}

TEST_F(ComPortClientTest, EndsWithoutSendingMoreWhenTheServerRefusesComPort) {
  // The refusal is final: neither the matching rate reply nor the later DO revives the exchange or
  // draws an answer.
  Receive(Bytes({IAC, DONT, COM_PORT}) + ComPort({101, 0, 1, 0xc2, 0}) + Bytes({IAC, DO, COM_PORT}));
  EXPECT_EQ(client_.phase(), Phase::NotComPortServer);
  EXPECT_EQ(sent_, "");
}

TEST_F(ComPortClientTest, AnotherRateInTheReplyRefusesTheOpen) {
  Receive(Bytes({IAC, DO, COM_PORT}));
  sent_.clear();
  // 0x2580 is 9600, so the reply is well formed but names another rate, and the text behind it is
  // withheld.
  Receive(ComPort({101, 0, 0, 0x25, 0x80}) + "data");
  EXPECT_EQ(client_.phase(), Phase::RateRefused);
  EXPECT_EQ(client_.confirmedRate(), 9600u);
  EXPECT_EQ(sent_, "");
  EXPECT_EQ(data_, "");
}

TEST_F(ComPortClientTest, OtherRepliesAndNotificationsNeitherOpenNorReachData) {
  Receive(Bytes({IAC, DO, COM_PORT}));
  // The 101 reply here has two value bytes instead of four and so confirms no rate.
  Receive(ComPort({102, 8}) + ComPort({101, 0, 1}) + ComPort({106, 0x60}) +
          ComPort({107, 0x30}));
  EXPECT_EQ(client_.phase(), Phase::AwaitingRate);
  Receive(ComPort({101, 0, 1, 0xc2, 0}) + ComPort({105, 9}) + ComPort({107, 0x30}) + "ok");
  EXPECT_EQ(client_.phase(), Phase::Open);
  EXPECT_EQ(data_, "ok");
}

}  // namespace
}  // namespace tolvane
