// Feeds the telnet COM-PORT-OPTION client arbitrary server bytes, cut into arbitrary pieces,
// and checks that what it hands on and sends back stays sane and does not depend on the cuts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "serial/network/ComPortClient.h"
#include "serial/network/TelnetDecoder.h"

namespace tolvane {
namespace {

using telnet::ComPortClient;
using Phase = ComPortClient::Phase;

constexpr std::uint32_t kRates[] = {115200, 9600, 0x0001ffff, 0xffffffff};
// The rate request and the line settings, sent once each, with every 0xFF doubled.
constexpr size_t kMostSentOnce = 64;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Phases only move forward: offers, then the rate, then open or refused; failures are final.
bool MayFollow(Phase before, Phase after) {
  if (before == after) return true;
  switch (before) {
    case Phase::AwaitingAgreement: return true;
    case Phase::AwaitingRate: return after == Phase::Open || after == Phase::RateRefused;
    default: return false;
  }
}

// What the client sends back must be telnet commands alone: never a data byte.
class NoData : public telnet::TelnetDecoder::Handler {
 public:
  void OnData(std::string_view) override { Require(false, "the client's replies hold no data"); }
  void OnOption(std::uint8_t, std::uint8_t) override {}
  void OnSubnegotiation(std::uint8_t option, std::string_view, bool cut) override {
    Require(option == 44 && !cut, "the client only sends short COM-PORT-OPTION values");
  }
};

struct Outcome {
  std::string sent;
  std::string data;
  Phase phase;
};

Outcome FeedWhole(std::uint32_t baud, std::string_view stream) {
  ComPortClient client(baud, {});
  Outcome outcome{client.Start(), {}, Phase::AwaitingAgreement};
  client.Receive(stream, outcome.sent, outcome.data);
  outcome.phase = client.phase();
  return outcome;
}

}  // namespace
}  // namespace tolvane

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace tolvane;
  if (size < 2) return 0;
  const std::uint32_t baud = kRates[bytes[0] % std::size(kRates)];
  const size_t cutStep = 1 + bytes[1] % 16;  // the pieces' sizes cycle from here
  const std::string_view stream(reinterpret_cast<const char*>(bytes + 2), size - 2);

  ComPortClient client(baud, [](std::string_view line) { Require(!line.empty(), "trace lines"); });
  Outcome cut{client.Start(), {}, client.phase()};
  size_t sentBefore = cut.sent.size();
  for (size_t at = 0, piece = cutStep; at < stream.size(); at += piece, piece = 1 + piece * 7 % 23) {
    const Phase before = client.phase();
    client.Receive(stream.substr(at, piece), cut.sent, cut.data);
    Require(MayFollow(before, client.phase()), "phases only move forward");
    if (before == Phase::AwaitingAgreement && client.phase() == Phase::AwaitingAgreement) {
      Require(cut.sent.find("\xff\xfa", sentBefore) == std::string::npos,
              "no subnegotiation before the server takes COM-PORT-OPTION");
    }
    sentBefore = cut.sent.size();
  }
  cut.phase = client.phase();

  Require(cut.data.size() <= stream.size(), "data out never longer than in");
  Require(cut.sent.size() <= stream.size() + kMostSentOnce + 15, "replies bounded by the input");
  Require(client.textBeforeOpen().size() <= ComPortClient::kMaxTextBeforeOpen, "text bounded");
  Require(cut.phase != Phase::Open || client.confirmedRate() == baud, "open at the rate asked");
  Require(cut.phase != Phase::RateRefused || client.confirmedRate() != baud, "refused rate differs");
  Require(cut.phase == Phase::Open || cut.data.empty(), "no data before the open");
  telnet::TelnetDecoder replies;
  NoData check;
  replies.Feed(cut.sent, check);
  Require(!replies.InsideCommand(), "every reply is whole");

  const Outcome whole = FeedWhole(baud, stream);
  Require(whole.phase == cut.phase, "the cuts do not change the phase");
  Require(whole.data == cut.data, "the cuts do not change the data");
  Require(whole.sent == cut.sent, "the cuts do not change the replies");
  return 0;
}
