/*
 * Checks the telnet decoder and encoder against byte strings spelled out by value. Decoder events
 * are turned into text by EventLog, so a whole stream can be compared with one expected string,
 * however it was fed in. SampleStream supplies the mixed input for both the order test and the
 * cutting test, and the encoder tests end with a round trip through the decoder.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "TelnetBytes.h"
#include "serial/network/TelnetDecoder.h"
#include "serial/network/TelnetEncoder.h"

namespace tolvane {
namespace {

using namespace testing;
using telnet::TelnetDecoder;

// Writes what the decoder hands over as one line per event, adjacent data merged, so that
// the same stream reads the same however it was cut.
class EventLog : public TelnetDecoder::Handler {
 public:
  void OnData(std::string_view bytes) override {
    if (inData_) {
      // Drops the closing quote and newline, two characters, so that "a" and "b" fed apart log as
      // one line, data "61 62 ", just as "ab" does.
      log_.resize(log_.size() - 2);  // the data line goes on
    } else {
      log_ += "data \"";
    }
    for (char c : bytes) Hex(c);
    log_ += "\"\n";
    inData_ = true;
  }
  void OnOption(std::uint8_t verb, std::uint8_t option) override {
    log_ += "option " + std::to_string(verb) + " " + std::to_string(option) + "\n";
    inData_ = false;
  }
  void OnSubnegotiation(std::uint8_t option, std::string_view value, bool cut) override {
    log_ += "sub " + std::to_string(option) + " \"";
    for (char c : value) Hex(c);
    log_ += cut ? "\" cut\n" : "\"\n";
    inData_ = false;
  }
  const std::string& log() const { return log_; }

 private:
  void Hex(char c) {
    static const char digits[] = "0123456789abcdef";
    const auto byte = static_cast<std::uint8_t>(c);
    // High half first, then low half and a space: 0x0d is logged as "0d ".
    log_ += {digits[byte >> 4], digits[byte & 15], ' '};
  }
  std::string log_;
  bool inData_ = false;
};

// One decoder and one log serve all the pieces, so a command begun in one piece can be finished by
// the next.
std::string Decoded(std::initializer_list<std::string_view> pieces) {
  TelnetDecoder decoder;
  EventLog log;
  for (std::string_view piece : pieces) decoder.Feed(piece, log);
  return log.log();
}

// Doubled 0xFF in data and in a value, option requests, CR NUL left as it is, a NOP, and a
// subnegotiation broken off by an option request.
std::string SampleStream() {
  // The explicit length 4 keeps the NUL in the string; without it the literal would end after the
  // CR and lose the 'e' as well.
  return "ab" + Bytes({IAC, IAC}) + "c" + Bytes({IAC, WILL, 1, IAC, DO, COM_PORT}) +
         std::string("d\r\0e", 4) + ComPort({101, 0, 1, IAC, IAC, 0}) + Bytes({IAC, NOP}) + "f" +
         ComPort({107, IAC, IAC}) + "g" + Bytes({IAC, SB, COM_PORT, 1, IAC, DO, 3}) + "h";
}

TEST(TelnetDecoderTest, SampleStreamGivesItsEventsInOrder) {
  // The NOP leaves no line, and neither does the broken-off subnegotiation: only the option
  // request that interrupted it, 253 3, is logged between "g" and "h".
  EXPECT_EQ(Decoded({SampleStream()}),
            "data \"61 62 ff 63 \"\n"
            "option 251 1\n"
            "option 253 44\n"
            "data \"64 0d 00 65 \"\n"
            "sub 44 \"65 00 01 ff 00 \"\n"
            "data \"66 \"\n"
            "sub 44 \"6b ff \"\n"
            "data \"67 \"\n"
            "option 253 3\n"
            "data \"68 \"\n");
}

TEST(TelnetDecoderTest, SameEventsWhereverTheStreamIsCut) {
  const std::string stream = SampleStream();
  const std::string whole = Decoded({stream});
  // Both ends are included, so the first and last rounds also feed an empty piece.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    const std::string_view view(stream);
    EXPECT_EQ(Decoded({view.substr(0, cut), view.substr(cut)}), whole) << "cut at " << cut;
  }
  TelnetDecoder decoder;
  EventLog byteByByte;
  // Feeding single bytes makes the decoder carry its state over many calls in a row, which a
  // single cut does not.
  for (char c : stream) decoder.Feed(std::string_view(&c, 1), byteByByte);
  EXPECT_EQ(byteByByte.log(), whole);
}

TEST(TelnetDecoderTest, EndlessSubnegotiationKeepsItsFirstBytesOnly) {
  // The value runs 100 bytes past the limit. The log must then show exactly kMaxSubnegotiation
  // times 78, the hex of 'x', marked as cut, and the data after the end must still come through.
  const std::string value(TelnetDecoder::kMaxSubnegotiation + 100, 'x');
  const std::string logged =
      Decoded({Bytes({IAC, SB, COM_PORT}), value, Bytes({IAC, SE}), "after"});
  std::string expected = "sub 44 \"";
  for (size_t i = 0; i < TelnetDecoder::kMaxSubnegotiation; ++i) expected += "78 ";
  expected += "\" cut\ndata \"61 66 74 65 72 \"\n";
  EXPECT_EQ(logged, expected);
}

TEST(TelnetDecoderTest, TellsWhileInsideACommand) {
  // A command counts as open from its IAC to its last byte: IAC DO still waits for the option, and
  // a subnegotiation stays open until IAC SE, even when its latest byte is an IAC.
  const struct {
    std::string bytes;
    bool inside;
  } cases[] = {{"data", false},
               {Bytes({IAC}), true},
               {Bytes({IAC, DO}), true},
               {Bytes({IAC, DO, 3}), false},
               {Bytes({IAC, SB, COM_PORT, 107}), true},
               {Bytes({IAC, SB, COM_PORT, 107, IAC}), true},
               {ComPort({107, 0}), false}};
  for (const auto& c : cases) {
    TelnetDecoder decoder;
    EventLog ignored;
    decoder.Feed(c.bytes, ignored);
    EXPECT_EQ(decoder.InsideCommand(), c.inside) << c.bytes.size() << " bytes";
  }
}

TEST(TelnetEncoderTest, DoublesEvery0xFFInDataAndInValues) {
  EXPECT_EQ(telnet::EscapeData(Bytes({'a', 0xff, 0xff, 'b'})),
            Bytes({'a', 0xff, 0xff, 0xff, 0xff, 'b'}));
  EXPECT_EQ(telnet::EscapeData("plain"), "plain");
  // The rate follows command byte 1 as four bytes, highest first. 0x00FFFF01 gives 0, 255, 255, 1
  // with each 255 doubled; 115200 is 0x0001C200 and gives 0, 1, 0xc2, 0.
  EXPECT_EQ(telnet::ComPortRateMessage(0x00FFFF01), ComPort({1, 0, IAC, IAC, IAC, IAC, 1}));
  EXPECT_EQ(telnet::ComPortRateMessage(115200), ComPort({1, 0, 1, 0xc2, 0}));
  EXPECT_EQ(telnet::ComPortMessage(5, std::uint8_t{0xff}), ComPort({5, IAC, IAC}));
}

TEST(TelnetEncoderTest, RatesSurviveTheWireBothWays) {
  // 0xff00ffff and 0xffffffff put several 0xFF bytes on the wire, doubled, and these must come
  // back single.
  for (std::uint32_t rate : {0u, 1u, 9600u, 115200u, 0xffu, 0xff00ffffu, 0xffffffffu}) {
    struct Catch : TelnetDecoder::Handler {
      std::string value;
      void OnData(std::string_view) override {}
      void OnOption(std::uint8_t, std::uint8_t) override {}
      void OnSubnegotiation(std::uint8_t, std::string_view v, bool) override { value = v; }
    } caught;
    TelnetDecoder decoder;
    decoder.Feed(telnet::ComPortRateMessage(rate), caught);
    // Five is the command byte plus four rate bytes, after unescaping; substr(1) then skips the
    // command.
    ASSERT_EQ(caught.value.size(), 5u) << rate;
    EXPECT_EQ(telnet::RateFromBytes(std::string_view(caught.value).substr(1)), rate);
  }
}

}  // namespace
}  // namespace tolvane
