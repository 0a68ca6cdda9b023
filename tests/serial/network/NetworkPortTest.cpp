#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "FakeTcpServer.h"
#include "TelnetBytes.h"
#include "WaitUntil.h"
#include "serial/NetworkPort.h"
#include "serial/network/NetworkSerialPort.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;
using namespace testing;

// Only keeps a broken test from hanging: the scripts wait this long for the client at most.
constexpr auto kScriptPatience = 5s;

std::string RateRequest115200() { return ComPort({1, 0, 1, 0xc2, 0}); }

// The server's side of an agreement: everything offered is taken, COM-PORT-OPTION included.
void Agree(ServerConnection& c) {
  // Waiting for the offer makes what follows an answer to it rather than a request of the server's
  // own.
  c.ReadUntil(Bytes({IAC, WILL, COM_PORT}), kScriptPatience);
  c.Send(Bytes({IAC, DO, 0, IAC, WILL, 0, IAC, DO, 3, IAC, WILL, 3, IAC, DO, COM_PORT}));
}

// Agrees, waits for `rateRequest` and answers it with `rateReply`, then waits for the line
// settings to end (with the purge, which is never answered; nor are DTR and RTS).
void AgreeAndConfirm(ServerConnection& c, const std::string& rateRequest,
                     const std::string& rateReply) {
  // Each wait must precede its answer: a rate reply sent before the request would not show that
  // the client asks first.
  Agree(c);
  c.ReadUntil(rateRequest, kScriptPatience);
  c.Send(rateReply);
  c.ReadUntil(ComPort({12, 1}), kScriptPatience);
}

void OpenAt115200(ServerConnection& c) {
  AgreeAndConfirm(c, RateRequest115200(), ComPort({101, 0, 1, 0xc2, 0}));
}

// Reading on to the close puts the client's last bytes in the transcript and keeps the connection
// up while the test uses it.
void UntilClientCloses(ServerConnection& c) { c.ReadUntilClosed(kScriptPatience); }

// Includes 0xFF, which telnet must double and a raw socket must leave alone.
std::string EveryByte() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

// Time-outs of tests that wait one out; the others keep generous ones, which cost nothing
// when the server answers and keep a loaded machine from failing them.
constexpr int kShortTimeoutMs = 300;

// A client of fake servers on 127.0.0.1, with every trace line kept.
class NetworkPortTest : public ::testing::Test {
 protected:
  NetworkPortTest() {
    options_.connectTimeoutMs = 5000;
    options_.replyTimeoutMs = 5000;
    // A raw server has no way to say that it accepted, so the open succeeds once this time passes
    // without a refusal or a close.
    options_.refusalWaitMs = 100;  // waited out by every plain TCP open that succeeds
    options_.events = [this](std::string_view line) { events_.emplace_back(line); };
  }

  OpenResult Open(const FakeTcpServer& server, NetworkKind kind, int baud = 115200) {
    return OpenNetworkPort({kind, "127.0.0.1", server.port()}, baud, port_, options_);
  }

  // Polls until `count` bytes came or the port is lost, in small reads.
  std::string PollFor(size_t count) {
    // With 7 bytes a read, longer data has to survive being handed over in several polls. Losing
    // the port also ends the wait, so a failing test sees what did arrive.
    std::string received;
    char buffer[7];
    WaitUntil([&] {
      received.append(buffer, port_->Poll(buffer, sizeof buffer));
      return received.size() >= count || port_->Lost();
    });
    return received;
  }

  bool Traced(const std::string& line) const {
    // The whole line must match, so the wording of trace lines is part of what these tests fix.
    return std::find(events_.begin(), events_.end(), line) != events_.end();
  }

  NetworkOpenOptions options_;
  std::vector<std::string> events_;
  // Declared last and so destroyed first, while events_ still exists for any line traced on
  // closing.
  std::unique_ptr<SerialPort> port_;
};

TEST_F(NetworkPortTest, OpensAndSendsExactlyTheRateAndLineSettingsLeavingDtrRtsUnanswered) {
  // 0x0001ffff has the value bytes 00 01 ff ff; with each ff doubled, six bytes go on the wire,
  // and the reply is escaped in the same way.
  const struct {
    int baud;
    std::string onWire;  // the rate's value bytes, 0xFF doubled
  } cases[] = {{115200, Bytes({0, 1, 0xc2, 0})},
               {0x0001ffff, Bytes({0, 1, IAC, IAC, IAC, IAC})}};
  for (const auto& c : cases) {
    const std::string request = Bytes({IAC, SB, COM_PORT, 1}) + c.onWire + Bytes({IAC, SE});
    const std::string reply = Bytes({IAC, SB, COM_PORT, 101}) + c.onWire + Bytes({IAC, SE});
    // The script borrows request and reply by reference. The server is declared after them, so its
    // thread has been joined before they go.
    FakeTcpServer server([&](ServerConnection& connection) {
      AgreeAndConfirm(connection, request, reply);
      UntilClientCloses(connection);
    });
    const OpenResult result = Open(server, NetworkKind::Rfc2217, c.baud);
    EXPECT_EQ(result.status, OpenStatus::Opened) << c.baud << ": " << result.detail;
    EXPECT_EQ(result.problem, OpenProblem::None);
    EXPECT_EQ(result.device, "rfc2217://127.0.0.1:" + std::to_string(server.port()));
    ASSERT_NE(port_, nullptr);
    // Closing lets the script return; FirstTranscript() waits for that.
    port_.reset();
    // Equality, not a search, shows that nothing else was sent: no second offer, and no repeat of
    // a setting that got no answer.
    EXPECT_EQ(server.FirstTranscript(), ClientOffers() + request + ClientLineSettings())
        << c.baud;
    EXPECT_TRUE(Traced("connected to " + result.device));
    EXPECT_TRUE(Traced("the server confirmed " + std::to_string(c.baud) + " baud"));
  }
}

TEST_F(NetworkPortTest, Data0xFFIsDoubledOnTheWireBothWaysAndNotificationsAreNotData) {
  const std::string sent = Bytes({'x', 0xff, 'y'});
  FakeTcpServer server([&](ServerConnection& c) {
    OpenAt115200(c);
    // Only three of these bytes are data: a, one 0xFF from the doubled pair, and b. The
    // notification and the NOP between them vanish.
    c.Send(Bytes({'a', IAC, IAC}) + ComPort({107, 0x30}) + Bytes({IAC, NOP, 'b'}));
    UntilClientCloses(c);
  });
  ASSERT_EQ(Open(server, NetworkKind::Rfc2217).status, OpenStatus::Opened);
  EXPECT_EQ(PollFor(3), Bytes({'a', 0xff, 'b'}));
  port_->Write(sent);
  port_.reset();
  EXPECT_TRUE(server.FirstTranscript().ends_with(ClientLineSettings() + Bytes({'x', IAC, IAC, 'y'})));
}

TEST_F(NetworkPortTest, LateOptionRequestsAreRefusedOnceEach) {
  FakeTcpServer server([&](ServerConnection& c) {
    OpenAt115200(c);
    // The z stands behind five requests, so once it is polled they have all been read; two
    // different options make two refusals.
    c.Send(Bytes({IAC, DO, 24, IAC, DO, 24, IAC, WILL, 1, IAC, DO, 24, IAC, WILL, 1, 'z'}));
    UntilClientCloses(c);
  });
  ASSERT_EQ(Open(server, NetworkKind::Rfc2217).status, OpenStatus::Opened);
  EXPECT_EQ(PollFor(1), "z");
  port_.reset();
  EXPECT_TRUE(server.FirstTranscript().ends_with(ClientLineSettings() +
                                                 Bytes({IAC, WONT, 24, IAC, DONT, 1})));
}

struct NotComPortCase {
  const char* name;
  int replyTimeoutMs;  // short where the client must wait it out
  FakeTcpServer::Script script;
};

TEST_F(NetworkPortTest, ServerThatDoesNotTakeComPortGetsNothingButTheOffers) {
  const NotComPortCase cases[] = {
      {"refuses", 5000, [](ServerConnection& c) {
         c.ReadUntil(Bytes({IAC, WILL, COM_PORT}), kScriptPatience);
         c.Send(Bytes({IAC, DONT, COM_PORT}));
         UntilClientCloses(c);
       }},
      {"ignores", kShortTimeoutMs, UntilClientCloses},
      {"is no telnet server", kShortTimeoutMs, [](ServerConnection& c) {
         c.Send("login: ");
         UntilClientCloses(c);
       }},
      {"never stops sending", kShortTimeoutMs, [](ServerConnection& c) {
         std::string noise;
         // Taking i modulo 255 leaves out 0xFF, so the noise never holds a telnet command.
         for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>(i % 255));
         // Send() fails once the client has gone, which normally ends the loop; the deadline is
         // for a client that stays. Reading between sends collects the offers for the transcript.
         const auto deadline = std::chrono::steady_clock::now() + kScriptPatience;
         while (c.Send(noise) && std::chrono::steady_clock::now() < deadline) c.ReadAvailable();
       }},
  };
  for (const NotComPortCase& c : cases) {
    options_.replyTimeoutMs = c.replyTimeoutMs;
    FakeTcpServer server(c.script);
    const OpenResult result = Open(server, NetworkKind::Rfc2217);
    EXPECT_EQ(result.status, OpenStatus::OpenFailed) << c.name;
    EXPECT_EQ(result.problem, OpenProblem::Other) << c.name;
    // All four cases end alike, whether by refusal or by time-out, and even unceasing input must
    // not put the time-out off.
    EXPECT_EQ(result.detail, "not an RFC 2217 server") << c.name;
    EXPECT_EQ(port_, nullptr) << c.name;
    EXPECT_EQ(server.FirstTranscript(), ClientOffers()) << c.name;
  }
}

// Here COM-PORT-OPTION was agreed, so the failure is ConfigFailed rather than the OpenFailed of a
// server that never took it.
TEST_F(NetworkPortTest, RateNotConfirmedFailsTheConfiguration) {
  const struct {
    const char* name;
    std::string reply;  // empty: none
    int replyTimeoutMs;
    std::string detail;
  } cases[] = {
      {"no reply", "", kShortTimeoutMs, "no reply to 115200 baud within 300 ms"},
      {"another rate", ComPort({101, 0, 0, 0x25, 0x80}), 5000,
       "the server set 9600 baud instead of 115200"},
  };
  for (const auto& c : cases) {
    options_.replyTimeoutMs = c.replyTimeoutMs;
    FakeTcpServer server([&](ServerConnection& connection) {
      Agree(connection);
      connection.ReadUntil(RateRequest115200(), kScriptPatience);
      // An empty reply sends nothing, and the client runs into its 300 ms.
      connection.Send(c.reply);
      UntilClientCloses(connection);
    });
    const OpenResult result = Open(server, NetworkKind::Rfc2217);
    EXPECT_EQ(result.status, OpenStatus::ConfigFailed) << c.name;
    EXPECT_EQ(result.problem, OpenProblem::RateRefused) << c.name;
    EXPECT_EQ(result.detail, c.detail) << c.name;
    EXPECT_EQ(port_, nullptr) << c.name;
    // The transcript stops at the rate request: no line settings follow a rate that was not
    // confirmed.
    EXPECT_EQ(server.FirstTranscript(), ClientOffers() + RateRequest115200()) << c.name;
  }
}

// The wording picks the problem, and the detail is the text cleaned up: the line end is dropped,
// telnet commands are left out, and a control byte such as 0x07 turns into a question mark.
TEST_F(NetworkPortTest, RefusalTextAndCloseBecomeTheReason) {
  const struct {
    NetworkKind kind;
    std::string said;
    OpenProblem problem;
    const char* detail;
  } cases[] = {
      {NetworkKind::Rfc2217, "Port already in use\r\n", OpenProblem::InUse, "Port already in use"},
      {NetworkKind::RawSocket, "Port already in use\r\n", OpenProblem::InUse, "Port already in use"},
      {NetworkKind::RawSocket, "Port's device already in use\r\n", OpenProblem::InUse,
       "Port's device already in use"},
      {NetworkKind::Rfc2217, Bytes({IAC, WILL, 3}) + "Device open failure: gone\r\n",
       OpenProblem::NoDevice, "Device open failure: gone"},
      {NetworkKind::RawSocket, "Device open failure: gone\r\n", OpenProblem::NoDevice,
       "Device open failure: gone"},
      {NetworkKind::Rfc2217, "Go away\x07\r\n", OpenProblem::Other, "Go away?"},
      {NetworkKind::RawSocket, "", OpenProblem::Other, "the server closed the connection"},
  };
  options_.refusalWaitMs = 5000;  // the close ends the wait
  for (const auto& c : cases) {
    FakeTcpServer server([&](ServerConnection& connection) {
      // The offers are read before closing because a TCP socket closed with unread input may send
      // a reset, which can cost the client the text. A raw client sends nothing while opening, so
      // there is nothing to read.
      if (c.kind == NetworkKind::Rfc2217) connection.ReadUntil(ClientOffers(), kScriptPatience);
      connection.Send(c.said);
      connection.Close();
    });
    const OpenResult result = Open(server, c.kind);
    EXPECT_EQ(result.status, OpenStatus::OpenFailed) << c.detail;
    EXPECT_EQ(result.problem, c.problem) << c.detail;
    EXPECT_EQ(result.detail, c.detail);
    EXPECT_EQ(port_, nullptr) << c.detail;
  }
}

TEST_F(NetworkPortTest, NothingListeningIsNoDevice) {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Port 0 in the address asks the system for a free port, which getsockname() then reports.
  ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size), 0);
  ::close(probe);  // the port was free a moment ago and nothing listens on it
  for (NetworkKind kind : {NetworkKind::Rfc2217, NetworkKind::RawSocket}) {
    const OpenResult result =
        OpenNetworkPort({kind, "127.0.0.1", ntohs(address.sin_port)}, 115200, port_, options_);
    EXPECT_EQ(result.problem, OpenProblem::NoDevice);
    EXPECT_EQ(result.detail, "connection refused");
    EXPECT_EQ(port_, nullptr);
  }
}

// A listener whose queue of unaccepted connections is full: the system drops any further
// connection request unanswered, as a host that does not answer would.
class FullListener {
 public:
  FullListener() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
    ::listen(listener_, 0);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // Even a backlog of 0 leaves room for a connection on Linux, so several fillers take up the
    // queue. They are non-blocking because those that find it full would otherwise hang in
    // connect().
    for (int& filler : fillers_) {
      filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(filler, reinterpret_cast<sockaddr*>(&address), size);
    }
  }
  ~FullListener() {
    // The fillers stay open until here, since the queue has to remain full for as long as the test
    // connects.
    for (int filler : fillers_) ::close(filler);
    ::close(listener_);
  }
  int port() const { return port_; }

 private:
  int listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int fillers_[4] = {};
  int port_ = 0;
};

TEST_F(NetworkPortTest, HostThatDoesNotAnswerTimesOut) {
  FullListener full;
  // Short because it is waited out in full; the same number appears in the detail expected below.
  options_.connectTimeoutMs = 200;
  const OpenResult result =
      OpenNetworkPort({NetworkKind::Rfc2217, "127.0.0.1", full.port()}, 115200, port_, options_);
  EXPECT_EQ(result.problem, OpenProblem::NoDevice);
  EXPECT_EQ(result.detail, "no connection within 200 ms");
  EXPECT_EQ(port_, nullptr);
}

TEST_F(NetworkPortTest, DroppedConnectionIsLostAfterTheDataBeforeIt) {
  const struct {
    NetworkKind kind;
    std::function<void(ServerConnection&)> open;
    // The RFC 2217 tail begins a command and never ends it with IAC SE, which is what sets its
    // trace line apart.
    std::string tail;  // after the data, before the close
    const char* traced;
  } cases[] = {
      {NetworkKind::Rfc2217, OpenAt115200, Bytes({IAC, SB, COM_PORT, 107}),
       "connection dropped inside a telnet command"},
      {NetworkKind::RawSocket, [](ServerConnection&) {}, "", "connection dropped"},
  };
  for (const auto& c : cases) {
    FakeTcpServer server([&](ServerConnection& connection) {
      c.open(connection);
      // Closing only after "go" keeps the drop out of the opening phase, where a raw open would
      // report it as a refusal.
      connection.ReadUntil("go", kScriptPatience);
      connection.Send("hello, world" + c.tail);
      connection.Close();
    });
    ASSERT_EQ(Open(server, c.kind).status, OpenStatus::Opened) << c.traced;
    port_->Write("go");
    EXPECT_EQ(PollFor(12), "hello, world") << c.traced;
    // Lost() counts only together with an empty poll, so data that arrived before the drop is
    // drained first.
    EXPECT_TRUE(WaitUntil([&] {
      char buffer[8];
      return port_->Poll(buffer, sizeof buffer) == 0 && port_->Lost();
    }));
    EXPECT_TRUE(Traced(c.traced)) << c.traced;
    port_->Write("after the end");  // neither hangs nor raises SIGPIPE
  }
}

TEST_F(NetworkPortTest, RawSocketPassesEveryByteUnchanged) {
  FakeTcpServer server([&](ServerConnection& c) {
    c.ReadUntil(EveryByte(), kScriptPatience);
    c.Send(EveryByte());
    UntilClientCloses(c);
  });
  // A baud rate of 0 is accepted here because a raw socket has no means of setting one.
  const OpenResult result = Open(server, NetworkKind::RawSocket, 0);
  ASSERT_EQ(result.status, OpenStatus::Opened) << result.detail;
  EXPECT_EQ(result.device, "socket://127.0.0.1:" + std::to_string(server.port()));
  port_->Write(EveryByte());
  EXPECT_EQ(PollFor(256), EveryByte());
  port_.reset();
  // The bytes written are the whole transcript: a raw open adds no offers, and 0xFF goes out
  // single.
  EXPECT_EQ(server.FirstTranscript(), EveryByte());
}

TEST_F(NetworkPortTest, EndlessDataComesInBoundedPolls) {
  FakeTcpServer server([&](ServerConnection& c) {
    OpenAt115200(c);
    const std::string flood(65536, 'f');
    const auto deadline = std::chrono::steady_clock::now() + kScriptPatience;
    while (c.Send(flood) && std::chrono::steady_clock::now() < deadline) {
    }
  });
  ASSERT_EQ(Open(server, NetworkKind::Rfc2217).status, OpenStatus::Opened);
  // One MiB is meant to exceed what a poll may read, so that the limit checked below comes from
  // the read count and not from the buffer.
  std::vector<char> buffer(1 << 20);
  size_t largest = 0;
  size_t total = 0;
  ASSERT_TRUE(WaitUntil([&] {
    const size_t got = port_->Poll(buffer.data(), buffer.size());
    largest = std::max(largest, got);
    total += got;
    // Over three floods of 65536 bytes, as 3 * 65536 is 196608, so the stream is well under way
    // when the largest poll is judged.
    return total > 200000;
  }));
  EXPECT_LE(largest, network::NetworkSerialPort::kMaxReadsPerPoll *
                        network::NetworkSerialPort::kReadChunk);
  char few[5];
  // With data still pouring in, a small buffer is filled exactly: capacity limits a poll as well.
  EXPECT_EQ(port_->Poll(few, sizeof few), sizeof few);
  EXPECT_FALSE(port_->Lost());
  port_.reset();  // before the server, whose script sends until the client has gone
}

}  // namespace
}  // namespace tolvane
