/*
 * Feeds argument lists to ParseSimFlags and checks the SimFlags that comes back: a parsed config,
 * an error text and a help flag. An empty error means the arguments were accepted, so the tests
 * look at it before or beside the values. Settings are judged as a whole after parsing, since a
 * channel is valid only for a given band and bandwidth. Faults land in config.faults, apart from
 * the module settings. The last tests tie the parser to SimUsage, so that flags and help text stay
 * in step.
 */
#include "module-sim/SimFlags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

using Args = std::vector<std::string>;

TEST(SimFlags, NoFlagsGiveTheDefaults) {
  const SimFlags flags = ParseSimFlags({});
  EXPECT_EQ(flags.error, "");
  EXPECT_FALSE(flags.help);
  EXPECT_EQ(flags.config.comNumber, 2000);
  EXPECT_EQ(flags.config.portDirectory, "");
  // Equality with a value-initialised ModuleSettings shows that parsing an empty list leaves the
  // module settings at their own defaults.
  EXPECT_EQ(flags.config.settings, ModuleSettings{});
  EXPECT_EQ(SettingsProblem(flags.config.settings), "");
}

// Mixes the two spellings, "--flag value" and "--flag=value", in one list.
TEST(SimFlags, SetEveryModuleSetting) {
  const SimFlags flags = ParseSimFlags(
      {"--com", "1300", "--port-dir=/tmp/x", "--model", "compact", "--uart-baud", "56000",
       "--power", "3", "--band", "1", "--bandwidth", "10", "--key", "654321", "--fixed", "8210",
       "--work-mode", "2"});
  // Stops here on an error, since the fields below say little once parsing has failed.
  ASSERT_EQ(flags.error, "");
  const ModuleSettings& s = flags.config.settings;
  EXPECT_EQ(flags.config.comNumber, 1300);
  EXPECT_EQ(flags.config.portDirectory, "/tmp/x");
  EXPECT_EQ(s.model, ModuleModel::Compact);
  EXPECT_EQ(s.uartBaud, 56000);
  EXPECT_EQ(s.power, 3);
  EXPECT_EQ(s.band, 1);
  EXPECT_EQ(s.bandwidthCode, 3);
  EXPECT_EQ(s.key, "654321");
  // One --fixed flag sets two fields: a number turns fixed mode on and becomes the channel.
  EXPECT_TRUE(s.fixedMode);
  EXPECT_EQ(s.fixedChannel, 8210);
  EXPECT_EQ(s.workMode, 2);
}

// Megahertz map to wire codes with a gap: 3, 5, 10 and 20 become 1, 2, 3 and 5. So "--bandwidth 5"
// gives code 2, while "--bandwidth-code 5" stays 5.
TEST(SimFlags, BandwidthTakesMegahertzOrWireCode) {
  struct Case {
    // Needs two entries in each row, because the failure messages print args[1].
    Args args;
    int code;
  };
  const std::vector<Case> cases{{{"--bandwidth", "3"}, 1},       {{"--bandwidth", "5"}, 2},
                                {{"--bandwidth", "10M"}, 3},     {{"--bandwidth", "20MHz"}, 5},
                                {{"--bandwidth-code", "5"}, 5},  {{"--bandwidth-code", "2"}, 2}};
  for (const Case& c : cases) {
    const SimFlags flags = ParseSimFlags(c.args);
    EXPECT_EQ(flags.error, "") << c.args[1];
    EXPECT_EQ(flags.config.settings.bandwidthCode, c.code) << c.args[1];
  }
}

TEST(SimFlags, FixedChannelIsCheckedAgainstTheFinalBandAndBandwidth) {
  // --band comes after --fixed here, so the channel can't be checked while --fixed is being read;
  // it has to wait for the whole list.
  EXPECT_EQ(ParseSimFlags({"--fixed", "8160", "--band", "1"}).error, "");
  EXPECT_NE(ParseSimFlags({"--fixed", "8160"}).error, "");  // band 3 by default
  // The later --fixed wins: "hopping" clears the fixed mode that 24415 had turned on.
  EXPECT_FALSE(ParseSimFlags({"--fixed", "24415", "--fixed", "hopping"}).config.settings.fixedMode);
}

TEST(SimFlags, SetEveryFault) {
  const SimFlags flags = ParseSimFlags(
      {"--delay-ms", "40", "--silent", "--silent-on", "AT^GCHN", "--silent-on=AT^GBW",
       "--hold-on", "AT^SPWR", "--boot-seconds", "3", "--split=line", "--split-gap-ms", "400", "--split-held",
       "--chunks", "3", "--chunk-gap-ms", "20", "--faults-from", "2", "--echo", "--junk=before",
       "--nul", "--flood", "1048576", "--flood-after", "AT^GVER", "--garble", "AT^GPWR",
       "--hangup-after", "4", "--hangup-linger-ms", "0", "--hangup-on", "AT^GKEY",
       "--return-after-ms", "500", "--refuse", "AT^SBW", "--unlink-after", "AT^SBR"});
  ASSERT_EQ(flags.error, "");
  const SimFaults& f = flags.config.faults;
  EXPECT_EQ(f.answerDelayMs, 40);
  EXPECT_TRUE(f.silent);
  // A repeated --silent-on adds to the list in the order given, whichever spelling is used.
  EXPECT_EQ(f.silentOn, (std::vector<std::string>{"AT^GCHN", "AT^GBW"}));
  EXPECT_EQ(f.holdOn, (std::vector<std::string>{"AT^SPWR"}));
  // Given in seconds, stored in milliseconds: 3 becomes 3000.
  EXPECT_EQ(f.bootMs, 3000);
  EXPECT_EQ(f.split, Cut::AfterFirstLine);
  EXPECT_EQ(f.splitGapMs, 400);
  EXPECT_TRUE(f.splitHeld);
  EXPECT_EQ(f.chunks, 3);
  EXPECT_EQ(f.chunkGapMs, 20);
  EXPECT_EQ(f.faultsFromCommand, 2);
  EXPECT_TRUE(f.echo);
  EXPECT_EQ(f.junk, Around::Before);
  // A bare --nul means both sides of the answer; --junk above names one side with "=before".
  EXPECT_EQ(f.nul, Around::Both);
  EXPECT_EQ(f.floodBytes, 1048576u);
  EXPECT_EQ(f.floodTrigger, "AT^GVER");
  EXPECT_EQ(f.garbleOn, (std::vector<std::string>{"AT^GPWR"}));
  EXPECT_EQ(f.hangupAfterCommands, 4);
  // Zero is a valid linger time, unlike the zero that --flood and --faults-from refuse.
  EXPECT_EQ(f.hangupLingerMs, 0);
  EXPECT_EQ(f.hangupOn, "AT^GKEY");
  EXPECT_EQ(f.returnAfterMs, 500);
  EXPECT_EQ(f.refuseOn, (std::vector<std::string>{"AT^SBW"}));
  EXPECT_EQ(f.unlinkAfterAnswerTo, "AT^SBR");
}

TEST(SimFlags, SplitCutsInTheMiddleUnlessToldToCutAfterTheFirstLine) {
  EXPECT_EQ(ParseSimFlags({}).config.faults.split, Cut::None);
  EXPECT_EQ(ParseSimFlags({"--split"}).config.faults.split, Cut::Middle);
  EXPECT_EQ(ParseSimFlags({"--split=middle"}).config.faults.split, Cut::Middle);
  EXPECT_EQ(ParseSimFlags({"--split=line"}).config.faults.split, Cut::AfterFirstLine);
}

TEST(SimFlags, AnswersArePacedUnlessTurnedOff) {
  EXPECT_TRUE(ParseSimFlags({}).config.uartPace);
  EXPECT_FALSE(ParseSimFlags({"--no-uart-pace"}).config.uartPace);
}

TEST(SimFlags, VersionTextTakesAnyByteWrittenAsHex) {
  // The doubled backslashes hand the parser the characters \xFF to decode itself. An escape takes
  // exactly two hex digits, so \x001 is a zero byte followed by the character 1.
  const SimFlags flags = ParseSimFlags({"--version-text", "\\xFF~#\\x80*V\\x001"});
  ASSERT_EQ(flags.error, "");
  std::string expected = "\xFF~#\x80*V";
  // Appended on its own because building a std::string from a literal stops at the first zero
  // byte, which would lose the tail.
  expected += '\0';
  expected += '1';
  EXPECT_EQ(flags.config.faults.versionText, expected);
  // A non-hex digit, an escape cut short after one digit, and an empty text.
  for (const std::string text : {"V\\xZ1", "V\\x1", ""}) {
    EXPECT_NE(ParseSimFlags({"--version-text", text}).error.find("--version-text"),
              std::string::npos)
        << text;
  }
  // Checked here because the flag list in the usage test below does not include it.
  EXPECT_NE(SimUsage().find("--version-text"), std::string::npos);
}

TEST(SimFlags, BadFlagsAreNamedInTheError) {
  struct Case {
    Args args;
    std::string_view mentions;
  };
  // Several rows sit beside accepted values: code 4 falls in the gap between 3 and 5, "12ab"
  // starts with digits but does not end with them, and "012345" has six digits but a leading zero.
  // The 8160 row is a well-formed number that fails only against the default band, hence "channel
  // plan" instead of a flag name.
  const std::vector<Case> cases{
      {{"--power", "7"}, "--power"},           {{"--power"}, "--power needs a value"},
      {{"--com", "1280"}, "--com"},            {{"--com", "2049"}, "--com"},
      {{"--com", "12ab"}, "--com"},            {{"--uart-baud", "4800"}, "--uart-baud"},
      {{"--model", "big"}, "--model"},         {{"--key", "12345"}, "--key"},
      {{"--key", "012345"}, "--key"},          {{"--bandwidth", "4"}, "--bandwidth"},
      {{"--bandwidth-code", "4"}, "--bandwidth-code"}, {{"--band", "0"}, "--band"},
      {{"--work-mode", "4"}, "--work-mode"},   {{"--fixed", "near"}, "--fixed"},
      {{"--echo=yes"}, "--echo takes no value"}, {{"--junk=sideways"}, "--junk"},
      {{"--flood", "0"}, "--flood"},           {{"--silent-on", ""}, "--silent-on"},
      {{"--delay-ms", "-5"}, "--delay-ms"},    {{"--frobnicate"}, "--frobnicate"},
      {{"extra"}, "extra"},                    {{"--fixed", "8160"}, "channel plan"},
      {{"--split=top"}, "--split"},            {{"--chunks", "1"}, "--chunks"},
      {{"--faults-from", "0"}, "--faults-from"}, {{"--no-uart-pace=1"}, "--no-uart-pace"},
  };
  for (const Case& c : cases) {
    const SimFlags flags = ParseSimFlags(c.args);
    // Matches a fragment, so the wording around it may change freely.
    EXPECT_NE(flags.error.find(c.mentions), std::string::npos)
        << c.args[0] << " gave \"" << flags.error << "\"";
  }
}

TEST(SimFlags, HelpWinsAndTheUsageNamesEveryKnownFlag) {
  // Help is reported even when other flags come before it.
  EXPECT_TRUE(ParseSimFlags({"--power", "2", "--help"}).help);
  EXPECT_TRUE(ParseSimFlags({"-h"}).help);
  const std::string usage = SimUsage();
  for (std::string_view flag :
       {"--com", "--port-dir", "--model", "--uart-baud", "--power", "--band", "--bandwidth",
        "--bandwidth-code", "--key", "--fixed", "--work-mode", "--delay-ms", "--silent",
        "--silent-on", "--hold-on", "--boot-seconds", "--split", "--split-gap-ms", "--split-held", "--chunks",
        "--chunk-gap-ms", "--faults-from", "--no-uart-pace", "--echo", "--junk", "--nul",
        "--flood", "--flood-after", "--garble", "--hangup-after", "--hangup-linger-ms",
        "--hangup-on", "--return-after-ms", "--help"}) {
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    // Passed alone, a flag that needs a value still gives an error, so only the word "unknown" is
    // ruled out.
    EXPECT_EQ(ParseSimFlags({std::string(flag)}).error.find("unknown"), std::string::npos) << flag;
  }
}

}  // namespace
}  // namespace tolvane
