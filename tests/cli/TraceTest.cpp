/*
 * Checks how a trace renders bytes and hides the encryption code, in three stages: the escaping
 * and masking functions alone, a trace log fed a stream in pieces, and a whole read against a
 * simulated module. Where a written trace is compared body by body, the quoted text is taken back
 * out of the file by the kind of its line, so it is escaped text that is compared, not raw bytes.
 * The code 482913 has to come out as six asterisks unless the key is asked for, while 9174 and
 * 7958 stay readable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ReadWholeFile.h"
#include "SimulatedPort.h"
#include "TempDir.h"
#include "cli/files/KeyMasker.h"
#include "cli/files/TraceLog.h"

namespace tolvane {
namespace {

using testing::ReadWholeFile;
using testing::SimulatedPorts;

TEST(TraceText, ControlBytesAreVisible) {
  // The third case passes its length, 3, because a string built from the literal alone would stop
  // at the NUL and hold just "a".
  const std::vector<std::pair<std::string, std::string>> cases{
      {"AT^GPWR", "AT^GPWR"},
      {"\r\nOK\r\n", "\\r\\nOK\\r\\n"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\t\x1b\x7f\xff", "\\t\\x1B\\x7F\\xFF"},
      {"\"quoted\" \\", "\\\"quoted\\\" \\\\"},
  };
  for (const auto& [bytes, shown] : cases) EXPECT_EQ(cli::EscapeBytes(bytes), shown);
}

// The quoted bytes of every line of `kind` ("sent", "received") of a trace, in order.
std::vector<std::string> BodiesInTrace(const std::string& trace, const std::string& kind) {
  std::vector<std::string> bodies;
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t at = line.find(" " + kind + " ");
    if (at == std::string::npos) continue;
    const size_t open = line.find('"', at);
    // Runs from the first quote after the kind to the last quote of the line, so escaped quotes
    // within the body, as in ^GKEY:\"******\", do not cut it short.
    bodies.push_back(line.substr(open + 1, line.rfind('"') - open - 1));
  }
  return bodies;
}

std::vector<std::string> SentInTrace(const std::string& trace) {
  return BodiesInTrace(trace, "sent");
}

TEST(TraceText, CodesAreMaskedButNotTheEncryptionOffCodesNorOtherDigits) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"AT^SKEY=482913\r\n", "AT^SKEY=******\r\n"},
      {"AT^SKEY=9174\r\n", "AT^SKEY=9174\r\n"},
      {"AT^SKEY=482913", "AT^SKEY=******"},  // cut here, the rest may be an off code's
      {"\r\n^GKEY:\"482913\"\r\nOK\r\n", "\r\n^GKEY:\"******\"\r\nOK\r\n"},
      {"\r\n^GKEY:\"7958\"\r\n", "\r\n^GKEY:\"7958\"\r\n"},
      {"\r\n^GPWR:3\r\n^GBR:115200\r\n", "\r\n^GPWR:3\r\n^GBR:115200\r\n"},
      // A stray quote in line noise hides the rest of its line only.
      {"\x80\"12\r\n^GPWR:3\r\n", "\x80\"**\r\n^GPWR:3\r\n"},
  };
  // Each row gets a new masker, so no result can depend on bytes an earlier row passed in.
  for (const auto& [bytes, shown] : cases) EXPECT_EQ(cli::KeyMasker().Mask(bytes), shown);
  // A command is written whole: its end ends the code, which can then be judged.
  EXPECT_EQ(cli::KeyMasker().Mask("AT^SKEY=482913", true), "AT^SKEY=******");
  EXPECT_EQ(cli::KeyMasker().Mask("AT^SKEY=9174", true), "AT^SKEY=9174");
}

// What a trace shows of received `stream` cut before each position of `cuts`: all its
// "received" lines joined.
std::string TracedInPieces(const std::string& stream, const std::vector<size_t>& cuts,
                           bool showKey) {
  testing::TempDir dir;
  const std::string path = dir.path() + "/trace.txt";
  {
    // The log is destroyed at the end of this block, before the file is read back, so whatever it
    // writes only on closing is compared too.
    cli::TraceLog trace;
    std::string error;
    // ASSERT_TRUE cannot be used here, as it needs a function that returns void.
    EXPECT_TRUE(trace.Open(path, showKey, error)) << error;
    size_t from = 0;
    for (size_t to : cuts) {
      // Cuts must ascend and the last must reach the end of the stream, or its tail is not fed. A
      // cut past the end is clamped, and one that adds no bytes is skipped: {0, 20} on 20 bytes
      // gives one piece.
      to = std::min(to, stream.size());
      if (to <= from) continue;
      const std::string piece = stream.substr(from, to - from);
      trace.Received(piece);
      from = to;
    }
  }
  std::string joined;
  // Only the joined text counts, so the log may spread the bytes over its lines differently from
  // the pieces it was given.
  for (const std::string& body : BodiesInTrace(ReadWholeFile(path), "received")) {
    joined += body;
  }
  return joined;
}

TEST(TraceText, NoCodeShowsWithoutTheKeyOptionWhereverTheBytesAreCut) {
  struct Stream {
    const char* what;
    std::string bytes;
    std::string masked;
  };
  const std::vector<Stream> streams{
      {"key answer", "\r\n^GKEY:\"482913\"\r\nOK\r\n^GBR:115200\r\n",
       "\r\n^GKEY:\"******\"\r\nOK\r\n^GBR:115200\r\n"},
      {"key set command echoed", "AT^SKEY=482913\r\nOK\r\n^GPWR:2\r\n",
       "AT^SKEY=******\r\nOK\r\n^GPWR:2\r\n"},
  };
  for (const Stream& stream : streams) {
    // Cut once at each position, and into single bytes.
    std::vector<std::vector<size_t>> cutsToTry;
    std::vector<size_t> everyByte;
    for (size_t cut = 0; cut <= stream.bytes.size(); ++cut) {
      cutsToTry.push_back({cut, stream.bytes.size()});
      // Gives 1, 2, 3, 4 for a stream of three bytes: three pieces of one byte, then a 4 that is
      // clamped to 3 and skipped.
      everyByte.push_back(cut + 1);
    }
    cutsToTry.push_back(everyByte);
    for (const std::vector<size_t>& cuts : cutsToTry) {
      SCOPED_TRACE(std::string(stream.what) + (cuts.size() > 2
                                                   ? " cut into single bytes"
                                                   : " cut at " + std::to_string(cuts[0])));
      EXPECT_EQ(TracedInPieces(stream.bytes, cuts, false), cli::EscapeBytes(stream.masked));
      // With the key shown, the same cuts must give back the whole stream, which also proves that
      // no byte is lost or moved at a cut.
      EXPECT_EQ(TracedInPieces(stream.bytes, cuts, true), cli::EscapeBytes(stream.bytes));
    }
  }
}

class ReadTrace : public ::testing::Test {
 protected:
  void SetUp() override {
    ModuleSettings settings;
    settings.key = "482913";
    settings.fixedMode = true;
    settings.fixedChannel = 24415;
    // A fatal failure in SetUp keeps the test body from running without a module.
    ASSERT_NE(ports_.Start(settings), nullptr);
  }
  std::string TraceOfRead(const std::vector<std::string>& extra) {
    const std::string path = ports_.runtimeDir() + "/trace.txt";
    std::vector<std::string> args{"read", "--port", "com2000", "--baud", "115200", "--trace", path};
    args.insert(args.end(), extra.begin(), extra.end());
    const testing::CliResult result = ports_.Run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    return ReadWholeFile(path);
  }
  SimulatedPorts ports_;
};

TEST_F(ReadTrace, HoldsEveryCommandOfTheChainInOrderAndNoKeyInClear) {
  const std::string trace = TraceOfRead({});
  // The list is compared whole, so an added, missing or moved command fails the test.
  EXPECT_EQ(SentInTrace(trace),
            (std::vector<std::string>{"+++", "AT^GVER", "AT^GPWR", "AT^GCHN", "AT^GBR", "AT^GKEY",
                                      "AT^GBW", "AT^GFIX", "AT^GSDMD", "ATE"}));
  // Searches the entire trace, so the code may not turn up in a state or log line either.
  EXPECT_EQ(trace.find("482913"), std::string::npos) << trace;
  EXPECT_NE(trace.find("^GKEY:\\\"******\\\""), std::string::npos) << trace;
  // Time stamps, answers with their line ends shown, and the engine's states.
  EXPECT_NE(trace.find(" ms  received \"\\r\\nEnter Config Mode\\r\\n\""), std::string::npos);
  EXPECT_NE(trace.find("state    RX_GET_KEY -> RX_GET_BANDWIDTH"), std::string::npos);
  EXPECT_NE(trace.find("log      \"\\r\\nGet Power Done!\\r\\n\""), std::string::npos);
}

TEST_F(ReadTrace, ShowsTheKeyOnlyWhenAskedTo) {
  const std::string trace = TraceOfRead({"--with-key"});
  EXPECT_NE(trace.find("^GKEY:\\\"482913\\\""), std::string::npos) << trace;
}

}  // namespace
}  // namespace tolvane
