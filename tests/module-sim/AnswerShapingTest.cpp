/*
 * Checks the functions that damage or cut a simulated module's answers, and the rules that choose
 * which commands a fault applies to. The damage has to be recognisable as damage: garbled answers
 * and junk must hold nothing a reader could take for a real reply, while the answer placed between
 * junk and zero bytes must stay intact. Cuts are checked by where they fall, since a reader may
 * see the first part before the rest arrives.
 */
#include "module-sim/AnswerShaping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnswerCases.h"
#include "model/TextParse.h"

namespace tolvane {
namespace {

// Everything any reader of the assistant looks for in an answer.
const std::vector<std::string_view> kReaderTokens{
    "Enter Config Mode", "ERROR", "Booting", "Exit Config Mode", "OK", "800", "1.4", "2.4",
    "UART1", "\"", ",", "DLF:", "KTZ", "UNSUPPORT", "Master", "Slave", "Repeater", "Q386"};

bool CarriesAToken(std::string_view text) {
  for (char c : text) {
    if (c >= '0' && c <= '9') return true;  // power, rates, codes, channels
    if (c == '\0') return true;             // would end the text early
  }
  for (std::string_view token : kReaderTokens) {
    if (Contains(text, token)) return true;
  }
  return false;
}

TEST(AnswerShaping, GarbledAnswersCarryNoTokenForAnyCommand) {
  for (const testing::Exchange& step : testing::kDefaultConversation) {
    // The garbled text is made from the command's name alone. Arguments have to go: echoing
    // "1,8160" from AT^SFIX would put digits and a comma, both of which readers look for, into the
    // answer.
    const std::string garbled = GarbledAnswer(step.command);
    EXPECT_FALSE(CarriesAToken(garbled)) << step.command << " -> " << garbled;
    EXPECT_TRUE(garbled.starts_with("\r\n")) << garbled;
  }
  EXPECT_EQ(GarbledAnswer("AT^GPWR"), "\r\n^GPWR:?\r\n");
  EXPECT_EQ(GarbledAnswer("AT^SFIX=1,8160"), "\r\n^SFIX:?\r\n");
}

TEST(AnswerShaping, VersionTextReplacesOnlyTheVersionOfTheVersionAnswer) {
  // The text between "^GVER:" and the line end is swapped, bytes above 0x7F included, and the OK
  // line stays. Without a line end, as in the last case, the answer comes back unchanged.
  EXPECT_EQ(WithVersionText("\r\n^GVER:Q386-V1.0\r\nOK\r\n", "\xFF~#\x80*"),
            "\r\n^GVER:\xFF~#\x80*\r\nOK\r\n");
  EXPECT_EQ(WithVersionText("\r\n^GPWR:2\r\nOK\r\n", "X"), "\r\n^GPWR:2\r\nOK\r\n");
  EXPECT_EQ(WithVersionText("\r\n^GVER:cut", "X"), "\r\n^GVER:cut");
}

TEST(AnswerShaping, JunkFormsNoTokenAndContinuesAcrossPieces) {
  const std::string junk = JunkBytes(1000);
  EXPECT_EQ(junk.size(), 1000u);
  EXPECT_FALSE(CarriesAToken(junk));
  // The second argument is the offset at which the junk continues: 300 bytes from 0 and 700 from
  // 300 equal 1000 in one go. Junk sent in pieces therefore forms no token at a seam either.
  EXPECT_EQ(JunkBytes(300) + JunkBytes(700, 300), junk);
}

TEST(AnswerShaping, SurroundPutsJunkAndNulWhereAsked) {
  const std::string_view answer = "\r\nOK\r\n";
  struct Case {
    Around junk, nul;
    bool junkFirst, nulBefore, nulAfter, junkLast;
  };
  const std::vector<Case> cases{
      {Around::None, Around::None, false, false, false, false},
      {Around::Both, Around::None, true, false, false, true},
      {Around::Before, Around::After, true, false, true, false},
      {Around::After, Around::Before, false, true, false, true},
      {Around::Both, Around::Both, true, true, true, true},
  };
  for (const Case& c : cases) {
    SimFaults faults;
    faults.junk = c.junk;
    faults.nul = c.nul;
    const std::string text = Surround(answer, faults);
    const size_t at = text.find(answer);
    ASSERT_NE(at, std::string::npos);
    const std::string_view before = std::string_view(text).substr(0, at);
    const std::string_view after = std::string_view(text).substr(at + answer.size());
    // From the outside in, the order is junk, zero byte, answer, so the outermost byte reveals
    // junk and the one touching the answer reveals the zero. This works only because junk itself
    // holds no zero byte.
    EXPECT_EQ(!before.empty() && before.front() != '\0', c.junkFirst);
    EXPECT_EQ(before.ends_with('\0'), c.nulBefore);
    EXPECT_EQ(after.starts_with('\0'), c.nulAfter);
    EXPECT_EQ(!after.empty() && after.back() != '\0', c.junkLast);
  }
}

TEST(AnswerShaping, SplitLeavesNoWholeConfirmationInEitherHalf) {
  for (std::string_view answer : {testing::kEnter, testing::kExit}) {
    // Neither half may pass for the confirmation on its own. A cut inside "Config", such as "Enter
    // Co" and "nfig Mode", meets both checks.
    const size_t cut = SplitPoint(answer, Cut::Middle);
    EXPECT_FALSE(Contains(answer.substr(0, cut), "Config Mode")) << answer;
    EXPECT_FALSE(Contains(answer.substr(cut), "Enter Config")) << answer;
  }
}

TEST(AnswerShaping, SplitAfterTheFirstLineKeepsThatLineWhole) {
  struct Case {
    std::string_view answer;
    Cut cut;
    std::string_view first;
  };
  // A leading empty line does not count as the first line, so "\r\n^GPWR:2\r\nOK\r\n" is cut after
  // the 2 and its line end, and a bare line feed ends a line too. When nothing follows that line,
  // or no cut is asked for, the split point is the answer's full length and the second part is
  // empty.
  const Case cases[] = {
      {"\r\n^GPWR:2\r\nOK\r\n", Cut::AfterFirstLine, "\r\n^GPWR:2\r\n"},
      {"#~\r\nOK\r\n", Cut::AfterFirstLine, "#~\r\n"},
      {"\r\n^GPWR:2\nOK", Cut::AfterFirstLine, "\r\n^GPWR:2\n"},
      {"\r\nEnter Config Mode\r\n", Cut::AfterFirstLine, "\r\nEnter Config Mode\r\n"},
      {"\r\nOK\r\n", Cut::None, "\r\nOK\r\n"},
      {"no line end", Cut::AfterFirstLine, "no line end"},
      {"\r\n", Cut::AfterFirstLine, "\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.answer.substr(0, SplitPoint(c.answer, c.cut)), c.first) << c.answer;
  }
}

TEST(AnswerShaping, ChunksCutAnAnswerIntoNearlyEqualPiecesInOrder) {
  struct Case {
    std::string_view bytes;
    int count;
    std::vector<std::string> chunks;
  };
  // The expected boundaries are size * i / count, rounded down: 7 bytes in 3 pieces are cut at 2
  // and 4, giving lengths 2, 2 and 3.
  const Case cases[] = {
      {"\r\nEnter Config Mode\r\n", 2, {"\r\nEnter Co", "nfig Mode\r\n"}},
      {"abcdefg", 3, {"ab", "cd", "efg"}},
      {"ab", 5, {"a", "b"}},   // never an empty piece
      {"abc", 0, {"abc"}},     // no chunk fault: one piece
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Chunks(c.bytes, c.count), c.chunks) << c.bytes << " in " << c.count;
  }
}

// A pattern without arguments matches the command's name up to the "=", while one with arguments
// needs the same arguments. A plain prefix test would be too loose, as AT^GCHNX shows, and an
// empty pattern matches nothing.
TEST(SimFaults, CommandsMatchExactlyOrByName) {
  EXPECT_TRUE(CommandMatches("AT^GCHN", "AT^GCHN"));
  EXPECT_TRUE(CommandMatches("AT^SPWR=2", "AT^SPWR"));
  EXPECT_TRUE(CommandMatches("AT^SFIX=0,0", "AT^SFIX=0,0"));
  EXPECT_FALSE(CommandMatches("AT^SFIX=1,8160", "AT^SFIX=0,0"));
  EXPECT_FALSE(CommandMatches("AT^GCHNX", "AT^GCHN"));
  EXPECT_FALSE(CommandMatches("AT^GCH", "AT^GCHN"));
  EXPECT_FALSE(CommandMatches("AT^GPWR", ""));
  EXPECT_TRUE(MatchesAny("+++", {"AT^GBW", "+++"}));
  EXPECT_FALSE(MatchesAny("+++", {}));
}

}  // namespace
}  // namespace tolvane
