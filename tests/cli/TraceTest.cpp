#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ReadWholeFile.h"
#include "SimulatedPort.h"
#include "cli/TraceLog.h"

namespace tolvane {
namespace {

using testing::ReadWholeFile;
using testing::SimulatedPorts;

TEST(TraceText, ControlBytesAreVisible) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"AT^GPWR", "AT^GPWR"},
      {"\r\nOK\r\n", "\\r\\nOK\\r\\n"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\t\x1b\x7f\xff", "\\t\\x1B\\x7F\\xFF"},
      {"\"quoted\" \\", "\\\"quoted\\\" \\\\"},
  };
  for (const auto& [bytes, shown] : cases) EXPECT_EQ(cli::EscapeBytes(bytes), shown);
}

TEST(TraceText, KeyDigitsAreMaskedButNotTheEncryptionOffCodes) {
  EXPECT_EQ(cli::MaskKeyDigits("AT^SKEY=482913", false), "AT^SKEY=******");
  EXPECT_EQ(cli::MaskKeyDigits("AT^SKEY=9174", false), "AT^SKEY=9174");
  EXPECT_EQ(cli::MaskKeyDigits("\r\n^GKEY:\"482913\"\r\nOK\r\n", true),
            "\r\n^GKEY:\"******\"\r\nOK\r\n");
  EXPECT_EQ(cli::MaskKeyDigits("\r\n^GKEY:\"7958\"\r\n", true), "\r\n^GKEY:\"7958\"\r\n");
  // Half an answer cut by the line still hides its digits.
  EXPECT_EQ(cli::MaskKeyDigits("13\"\r\nOK", true), "**\"\r\nOK");
}

// The quoted bytes of every "sent" line of a trace, in order.
std::vector<std::string> SentInTrace(const std::string& trace) {
  std::vector<std::string> sent;
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t kind = line.find(" sent ");
    if (kind == std::string::npos) continue;
    const size_t open = line.find('"', kind);
    sent.push_back(line.substr(open + 1, line.rfind('"') - open - 1));
  }
  return sent;
}

class ReadTrace : public ::testing::Test {
 protected:
  void SetUp() override {
    ModuleSettings settings;
    settings.key = "482913";
    settings.fixedMode = true;
    settings.fixedChannel = 24415;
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
  EXPECT_EQ(SentInTrace(trace),
            (std::vector<std::string>{"+++", "AT^GVER", "AT^GPWR", "AT^GCHN", "AT^GBR", "AT^GKEY",
                                      "AT^GBW", "AT^GFIX", "AT^GSDMD", "ATE"}));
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
