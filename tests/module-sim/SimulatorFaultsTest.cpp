#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "SimulatorFixture.h"
#include "WaitUntil.h"
#include "module-sim/AnswerShaping.h"

namespace tolvane::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kPowerAnswer = "\r\n^GPWR:2\r\nOK\r\n";

SimConfig WithFaults(const SimFaults& faults) {
  SimConfig config;
  config.faults = faults;
  return config;
}

bool IsJunk(std::string_view bytes) {
  for (char c : bytes) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (digit || letter || c == '\0' || c == '"' || c == ',' || c == ':' || c == '.') return false;
  }
  return true;
}

TEST_F(SimulatorTest, DelayedAnswersComeLate) {
  SimFaults faults;
  faults.answerDelayMs = 700;
  StartSimulator(WithFaults(faults));
  client_->Send("+++");
  EXPECT_EQ(client_->ReadFor(250ms), "");
  EXPECT_EQ(client_->ReadAnswer(), kEnter);
}

TEST_F(SimulatorTest, SilentModuleAnswersNothingButStillListens) {
  SimFaults faults;
  faults.silent = true;
  faults.echo = true;  // not even an echo
  StartSimulator(WithFaults(faults));
  EXPECT_EQ(SendUnanswered("+++"), "");
  EXPECT_EQ(SendUnanswered("AT^SPWR=3"), "");
  EXPECT_TRUE(simulator_->configMode());
  EXPECT_EQ(simulator_->settings().power, 3);

  simulator_->SetFaults({});
  EXPECT_EQ(client_->Ask("AT^GPWR"), "\r\n^GPWR:3\r\nOK\r\n");
}

TEST_F(SimulatorTest, VersionTextIsSentAsGivenByteForByte) {
  SimFaults faults;
  faults.versionText = std::string("\xFF~#\x80*V\0\x01", 8);
  StartSimulator(WithFaults(faults));
  EnterConfigMode();
  EXPECT_EQ(client_->Ask("AT^GVER"), "\r\n^GVER:" + faults.versionText + "\r\nOK\r\n");
  EXPECT_EQ(client_->Ask("AT^GPWR"), kPowerAnswer);  // other answers keep their text
}

TEST_F(SimulatorTest, BootingUntilTheBootTimeIsOver) {
  SimFaults faults;
  faults.bootMs = 800;
  const Clock::time_point started = Clock::now();
  StartSimulator(WithFaults(faults));
  EXPECT_EQ(client_->Ask("+++"), kBootingAnswer);
  EXPECT_EQ(client_->Ask("AT^GPWR"), kBootingAnswer);
  EXPECT_FALSE(simulator_->configMode());
  // Asked again until something other than "Booting" comes: the entry into configuration
  // mode, and not before the boot time is over.
  std::string answer;
  EXPECT_TRUE(WaitUntil([&] {
    answer = client_->Ask("+++");
    return answer != kBootingAnswer;
  }));
  EXPECT_EQ(answer, kEnter);
  EXPECT_GE(Clock::now() - started, 800ms);
  EXPECT_TRUE(simulator_->configMode());
}

// Each piece arrives whole, and nothing follows it for a while: the next one is 600 ms away.
// The faults shape the power answer, the handshake before it is plain.
struct CutAnswerCase {
  const char* name;
  SimFaults faults;
  std::vector<std::string> pieces;  // of the answer to "AT^GPWR", "\r\n^GPWR:2\r\nOK\r\n"
};

const CutAnswerCase kCutAnswerCases[] = {
    {"SplitInTheMiddle",
     {.split = Cut::Middle, .splitGapMs = 600, .faultsFromCommand = 2},
     {"\r\n^GPWR", ":2\r\nOK\r\n"}},
    {"InChunks",
     {.chunks = 3, .chunkGapMs = 600, .faultsFromCommand = 2},
     {"\r\n^GP", "WR:2\r", "\nOK\r\n"}},
    {"SplitAfterTheFirstLineEachHalfInChunks",
     {.split = Cut::AfterFirstLine,
      .splitGapMs = 600,
      .chunks = 2,
      .chunkGapMs = 600,
      .faultsFromCommand = 2},
     {"\r\n^GP", "WR:2\r\n", "OK", "\r\n"}},
};

void PrintTo(const CutAnswerCase& c, std::ostream* os) { *os << c.name; }

class CutAnswer : public SimulatorTest, public ::testing::WithParamInterface<CutAnswerCase> {};

TEST_P(CutAnswer, ArrivesInItsPieces) {
  const CutAnswerCase& c = GetParam();
  StartSimulator(WithFaults(c.faults));
  EnterConfigMode();
  client_->Send("AT^GPWR");
  for (size_t i = 0; i < c.pieces.size(); ++i) {
    EXPECT_EQ(client_->ReadBytes(c.pieces[i].size()), c.pieces[i]);
    if (i + 1 < c.pieces.size()) {
      EXPECT_EQ(client_->ReadFor(100ms), "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, CutAnswer, ::testing::ValuesIn(kCutAnswerCases),
                         [](const ::testing::TestParamInfo<CutAnswerCase>& row) {
                           return std::string(row.param.name);
                         });

// The second half stays in the module, however long, until the next command comes; then it
// goes out ahead of that command's answer.
TEST_F(SimulatorTest, AHeldSecondHalfGoesOutAheadOfTheNextAnswer) {
  StartSimulator(WithFaults({.split = Cut::Middle, .splitHeld = true}));
  client_->Send("+++");
  EXPECT_EQ(client_->ReadBytes(10), "\r\nEnter Co");
  ASSERT_TRUE(simulator_->WaitForOutputSettled(5s));
  EXPECT_EQ(simulator_->answersWritten(), 0u);  // not whole yet
  // The power answer is cut in turn: its first half follows the rest of the confirmation.
  client_->Send("AT^GPWR");
  EXPECT_EQ(client_->ReadBytes(18), "nfig Mode\r\n\r\n^GPWR");
  EXPECT_TRUE(simulator_->WaitForAnswersWritten(1, 5s));
  ASSERT_TRUE(simulator_->WaitForOutputSettled(5s));
  EXPECT_EQ(simulator_->answersWritten(), 1u);
}

TEST_F(SimulatorTest, EchoesEachCommandBeforeItsAnswer) {
  SimFaults faults;
  faults.echo = true;
  StartSimulator(WithFaults(faults));
  EXPECT_EQ(client_->Ask("+++"), "+++" + std::string(kEnter));
  EXPECT_EQ(client_->Ask("AT^GPWR"), "AT^GPWR" + kPowerAnswer);
}

TEST_F(SimulatorTest, JunkAndNulBytesAroundAnswers) {
  SimFaults faults;
  faults.junk = Around::Both;
  faults.nul = Around::After;
  StartSimulator(WithFaults(faults));
  EXPECT_NE(client_->Ask("+++").find(kEnter), std::string::npos);
  const std::string text = client_->Ask("AT^GPWR");
  const size_t at = text.find(kPowerAnswer);
  ASSERT_NE(at, std::string::npos);
  const std::string before = text.substr(0, at);
  const std::string after = text.substr(at + kPowerAnswer.size());
  EXPECT_FALSE(before.empty());
  EXPECT_TRUE(IsJunk(before));
  const size_t nuls = after.find_first_not_of('\0');
  ASSERT_NE(nuls, std::string::npos);
  EXPECT_GT(nuls, 0u);
  EXPECT_TRUE(IsJunk(after.substr(nuls)));
}

TEST_F(SimulatorTest, NulBytesAheadOfTheAnswer) {
  SimFaults faults;
  faults.nul = Around::Before;
  StartSimulator(WithFaults(faults));
  const std::string text = client_->Ask("+++");
  EXPECT_TRUE(text.ends_with(kEnter));
  EXPECT_EQ(text.front(), '\0');
}

TEST_F(SimulatorTest, FloodsOnceAfterTheTrigger) {
  SimFaults faults;
  faults.floodBytes = 1 << 20;
  StartSimulator(WithFaults(faults));
  client_->Send("+++");
  const std::string text = client_->ReadBytes(kEnter.size() + faults.floodBytes, 30s);
  ASSERT_EQ(text.size(), kEnter.size() + faults.floodBytes);
  EXPECT_TRUE(text.starts_with(kEnter));
  EXPECT_TRUE(IsJunk(std::string_view(text).substr(kEnter.size())));
  EXPECT_EQ(client_->ReadFor(200ms), "");
  EXPECT_EQ(client_->Ask("+++"), kError);  // no second flood
}

// Nothing queued: settled. An answer due later: not settled. A flood the client does not read:
// settled, since the rest waits for the line.
TEST_F(SimulatorTest, OutputSettlesWhenNothingIsDueOrTheLineIsFull) {
  StartSimulator(WithFaults({.answerDelayMs = 60000, .floodBytes = 1 << 20}));
  EXPECT_TRUE(simulator_->WaitForOutputSettled(0ms));
  client_->Send("+++");
  ASSERT_TRUE(simulator_->WaitForCommands(1, 5s));
  EXPECT_FALSE(simulator_->WaitForOutputSettled(0ms));

  simulator_->Stop();
  StartSimulator(WithFaults({.floodBytes = 1 << 20}));
  client_->Send("+++");
  ASSERT_TRUE(simulator_->WaitForCommands(1, 5s));
  EXPECT_TRUE(simulator_->WaitForOutputSettled(10s));
  // The line holds far less than the flood: most of it was still queued, and still comes.
  EXPECT_EQ(client_->ReadBytes(kEnter.size() + (size_t{1} << 20), 30s).size(),
            kEnter.size() + (size_t{1} << 20));
}

// A command whose end is only the line going quiet is heard by the time the wait returns.
TEST_F(SimulatorTest, CaughtUpOnceEverythingWrittenBeforeIsHeard) {
  StartSimulator();
  for (const char* command : {"+++", "AT^GPWR", "AT^GBW"}) {
    client_->Send(command);
    ASSERT_TRUE(simulator_->WaitUntilCaughtUp(5s));
    ASSERT_FALSE(simulator_->commandsReceived().empty());
    EXPECT_EQ(simulator_->commandsReceived().back(), command);
  }
}

// Faults on named commands change those commands' answers only; whether the command itself
// is carried out is the fault's own.
struct NamedCommandCase {
  const char* name;
  SimFaults faults;
  std::vector<Exchange> exchanges;  // after entering configuration mode; "": no answer
  int power;                        // the module's settings afterwards
  int bandwidthCode;
  size_t answersWritten;  // "+++" included; silenced answers do not count
};

const NamedCommandCase kNamedCommandCases[] = {
    {"SilentOnTheNamedCommandsWhichAreStillCarriedOut",
     {.silentOn = {"AT^GCHN", "AT^SPWR"}},
     {{"AT^GCHN", ""},
      {"AT^SPWR=1", ""},
      {"AT^GPWR", "\r\n^GPWR:1\r\nOK\r\n"},
      {"AT^GBW", "\r\n^GBW:1,5\r\nOK\r\n"}},
     1,
     5,
     3},
    {"HeldAnswersGoOutAheadOfTheNextCommandsAnswer",
     {.holdOn = {"AT^SPWR"}},
     {{"AT^SPWR=1", ""}, {"AT^GPWR", "\r\nOK\r\n\r\n^GPWR:1\r\nOK\r\n"}},
     1,
     5,
     3},
    {"GarbledAnswersToTheNamedCommandsWhichAreStillCarriedOut",
     {.garbleOn = {"AT^GPWR", "AT^SBW"}},
     {{"AT^GPWR", "\r\n^GPWR:?\r\n"},
      {"AT^SBW=1", "\r\n^SBW:?\r\n"},
      {"AT^GCHN", "\r\n^GCHN:2.4GHz\r\nOK\r\n"}},
     2,
     1,
     4},
    {"NamedCommandsRefusedAndNotCarriedOut",
     {.refuseOn = {"AT^SBW"}},
     {{"AT^SBW=1", "\r\nERROR\r\n"}, {"AT^SPWR=3", "\r\nOK\r\n"}},
     3,
     5,
     3},
};

void PrintTo(const NamedCommandCase& c, std::ostream* os) { *os << c.name; }

class NamedCommandFault : public SimulatorTest,
                          public ::testing::WithParamInterface<NamedCommandCase> {};

TEST_P(NamedCommandFault, ChangesOnlyThoseCommands) {
  const NamedCommandCase& c = GetParam();
  StartSimulator(WithFaults(c.faults));
  EnterConfigMode();
  for (const Exchange& step : c.exchanges) {
    if (step.answer.empty()) {
      EXPECT_EQ(SendUnanswered(step.command), "") << step.command;
    } else {
      EXPECT_EQ(client_->Ask(step.command), step.answer) << step.command;
    }
  }
  EXPECT_EQ(simulator_->settings().power, c.power);
  EXPECT_EQ(simulator_->settings().bandwidthCode, c.bandwidthCode);
  EXPECT_EQ(simulator_->answersWritten(), c.answersWritten);
}

INSTANTIATE_TEST_SUITE_P(Faults, NamedCommandFault, ::testing::ValuesIn(kNamedCommandCases),
                         [](const ::testing::TestParamInfo<NamedCommandCase>& row) {
                           return std::string(row.param.name);
                         });

// The commands before the Nth are answered plainly, counted afresh when faults are set.
TEST_F(SimulatorTest, AnswerFaultsStartAtTheNthCommand) {
  const SimFaults garbled{.garbleOn = {"AT^GPWR"}, .faultsFromCommand = 3};
  StartSimulator(WithFaults(garbled));
  EnterConfigMode();
  EXPECT_EQ(client_->Ask("AT^GPWR"), kPowerAnswer);
  EXPECT_EQ(client_->Ask("AT^GPWR"), "\r\n^GPWR:?\r\n");
  simulator_->SetFaults(garbled);
  EXPECT_EQ(client_->Ask("AT^GPWR"), kPowerAnswer);
  EXPECT_EQ(client_->Ask("AT^GPWR"), kPowerAnswer);
  EXPECT_EQ(client_->Ask("AT^GPWR"), "\r\n^GPWR:?\r\n");
}

// The line stays up for the program holding it; its name is gone for anyone opening it anew.
TEST_F(SimulatorTest, RemovesTheLinkOnceTheNamedCommandIsAnsweredAndKeepsServing) {
  SimFaults faults;
  faults.unlinkAfterAnswerTo = "AT^SBR";
  StartSimulator(WithFaults(faults));
  EnterConfigMode();
  EXPECT_EQ(client_->Ask("AT^GPWR"), kPowerAnswer);
  ASSERT_TRUE(fs::is_symlink(simulator_->linkPath()));
  EXPECT_EQ(client_->Ask("AT^SBR=115200"), "\r\nOK\r\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(simulator_->linkPath())));
  EXPECT_TRUE(simulator_->lineUp());
  EXPECT_EQ(client_->Ask("AT^GPWR"), kPowerAnswer);
}

TEST_F(SimulatorTest, HangsUpAfterTheNthCommandAndComesBackUnderTheSameNumber) {
  SimFaults faults;
  faults.hangupAfterCommands = 2;
  faults.returnAfterMs = 300;
  StartSimulator(WithFaults(faults));
  const std::string firstLine = simulator_->slavePath();
  EnterConfigMode();
  EXPECT_EQ(client_->Ask("AT^GPWR"), kPowerAnswer);  // the second command is still answered
  EXPECT_EQ(SendUnanswered("AT^GCHN"), "");          // the line is going down
  EXPECT_TRUE(client_->WaitForHangup());
  EXPECT_EQ(simulator_->hangups(), 1);

  ASSERT_TRUE(simulator_->WaitForLine(true, 5s));
  const fs::path link = simulator_->linkPath();
  ASSERT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), simulator_->slavePath());
  EXPECT_NE(simulator_->slavePath(), firstLine);
  ConnectClient(115200);
  EnterConfigMode();  // it came back out of configuration mode
  EXPECT_EQ(client_->Ask("AT^GCHN"), "\r\n^GCHN:2.4GHz\r\nOK\r\n");  // and does not drop again
}

TEST_F(SimulatorTest, HangsUpOnTheNamedCommandAndStaysDown) {
  SimFaults faults;
  faults.hangupOn = "AT^SPWR";
  StartSimulator(WithFaults(faults));
  EnterConfigMode();
  client_->Send("AT^SPWR=3");
  EXPECT_TRUE(client_->WaitForHangup());
  ASSERT_TRUE(simulator_->WaitForLine(false, 5s));
  EXPECT_EQ(simulator_->settings().power, 2);  // the command never took effect
  EXPECT_FALSE(fs::exists(fs::symlink_status(simulator_->linkPath())));
  EXPECT_EQ(simulator_->slavePath(), "");
  EXPECT_FALSE(simulator_->WaitForLine(true, 300ms));
}

TEST_F(SimulatorTest, NewFaultsRearmTheHangUp) {
  SimFaults faults;
  faults.hangupOn = "AT^GPWR";
  faults.returnAfterMs = 0;
  StartSimulator(WithFaults(faults));
  for (int round = 1; round <= 2; ++round) {
    EnterConfigMode();
    client_->Send("AT^GPWR");
    ASSERT_TRUE(client_->WaitForHangup()) << round;
    ASSERT_TRUE(simulator_->WaitForLine(true, 5s)) << round;
    EXPECT_EQ(simulator_->hangups(), round);
    ConnectClient(115200);
    if (round == 1) {
      EnterConfigMode();
      EXPECT_EQ(client_->Ask("AT^GPWR"), kPowerAnswer);  // fired once only
      EXPECT_EQ(client_->Ask("ATE"), kExit);
      simulator_->SetFaults(faults);
    }
  }
}

}  // namespace
}  // namespace tolvane::testing
