/*
 * Exercises the module's command logic in memory: a command goes into Answer() as text, and the
 * test compares the returned string and the settings left behind. Most tests start from
 * InConfigMode(), because AT commands get an empty answer until "+++" has been taken. Where one
 * case could disturb the next, a new module is built for it. The tables spell out the expected
 * answers and channel plan as literals, so a change to the model's own tables shows up as a
 * mismatch here.
 */
#include "module-sim/ModuleResponder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AnswerCases.h"
#include "model/ParamTables.h"
#include "model/TextParse.h"

namespace tolvane {
namespace {

using testing::kEnter;
using testing::kError;
using testing::kModuleUartRates;
using testing::kOk;

// Hands back a module that has already taken "+++". The answer to it is dropped, so a failure to
// enter shows only in the commands that follow.
ModuleResponder InConfigMode(ModuleSettings settings = {}) {
  ModuleResponder module(std::move(settings));
  module.Answer("+++");
  return module;
}

// One module takes the whole conversation, since a step's answer can depend on what earlier steps
// set. The conversation ends outside config mode, which the last check confirms.
TEST(ModuleResponder, AnswersTheDefaultConversation) {
  ModuleResponder module{ModuleSettings{}};
  for (const testing::Exchange& step : testing::kDefaultConversation) {
    EXPECT_EQ(module.Answer(step.command), step.answer) << step.command;
  }
  EXPECT_EQ(module.settings(), testing::SettingsAfterDefaultConversation());
  EXPECT_FALSE(module.configMode());
}

TEST(ModuleResponder, RefusesBadSetsAndKeepsItsSettings) {
  // Several entries are near misses. 115201 is one above a listed rate, and 24414 is one below
  // band 3's 20 MHz centre. 8160 is a plan channel, but only for band 1 at bandwidth code 5. Code
  // 4 is the gap between 3 and 5. Key 7958 is refused here although the Compact model takes it.
  const std::vector<std::string_view> refused{
      "AT^SPWR=0",     "AT^SPWR=4",     "AT^SPWR=",        "AT^SPWR=a",      "AT^SPWR=-1",
      "AT^SPWR=2x",    "AT^SPWR= 2",    "AT^SPWR",         "AT^SCHN=0",      "AT^SCHN=4",
      "AT^SBR=115201", "AT^SBR=4800",   "AT^SBR=abc",      "AT^SBR=",        "AT^SKEY=12345",
      "AT^SKEY=1234567", "AT^SKEY=099999", "AT^SKEY=12a456", "AT^SKEY=7958", "AT^SKEY=",
      "AT^SBW=4",      "AT^SBW=0",      "AT^SBW=6",        "AT^SBW=20",      "AT^SFIX=1,8160",
      "AT^SFIX=1,24414", "AT^SFIX=0,1",  "AT^SFIX=2,0",     "AT^SFIX=1,",     "AT^SFIX=1",
      "AT^SSMOD=0",    "AT^SSMOD=4",    "AT^SXYZ=1",       "AT^GPWR=1",      "AT^GPWRX",
      "at^gpwr",       "AT",            "ATE1"};
  for (std::string_view command : refused) {
    // A new module for each command keeps a wrongly accepted set from spoiling the comparison for
    // the commands after it.
    ModuleResponder module = InConfigMode();
    EXPECT_EQ(module.Answer(command), kError) << command;
    EXPECT_EQ(module.settings(), ModuleSettings{}) << command;
    EXPECT_TRUE(module.configMode()) << command;
  }
}

TEST(ModuleResponder, TakesEveryListedUartRate) {
  for (int rate : kModuleUartRates) {
    ModuleResponder module = InConfigMode();
    EXPECT_EQ(module.Answer("AT^SBR=" + std::to_string(rate)), kOk) << rate;
    EXPECT_EQ(module.settings().uartBaud, rate);
    // The read goes to the same module as the set, so the pair checks that the stored rate is the
    // one printed.
    EXPECT_EQ(module.Answer("AT^GBR"), "\r\n^GBR:" + std::to_string(rate) + "\r\nOK\r\n");
  }
}

struct ModelCase {
  ModuleModel model;
  std::string_view command;
  std::string_view answer;
};

TEST(ModuleResponder, ModelsAnswerInTheirOwnWays) {
  // The rows share default settings apart from the model, so the two AT^GKEY rows show that the
  // model decides how an untouched key reads: 7958 on Compact, 9174 on Ground. Ground gives
  // AT^SSMOD=9 the same reply as AT^SSMOD=1, so the value makes no difference there.
  const std::vector<ModelCase> cases{
      {ModuleModel::Compact, "AT^GVER", "\r\n^GVER:TLV-Q386 V1.0.4\r\nOK\r\n"},
      {ModuleModel::Compact, "AT^GBR", "\r\n^GBR:UART1: 115200\r\nOK\r\n"},
      {ModuleModel::Compact, "AT^GKEY", "\r\n^GKEY:\"7958\"\r\nOK\r\n"},
      {ModuleModel::Compact, "AT^SCHN=1", kError},
      {ModuleModel::Compact, "AT^SCHN=3", kError},
      {ModuleModel::Compact, "AT^SKEY=7958", kOk},
      {ModuleModel::Compact, "AT^SKEY=9174", kError},
      {ModuleModel::Compact, "AT^GSDMD", "\r\n^GSDMD:Master\r\nOK\r\n"},
      {ModuleModel::Compact, "AT^SSMOD=2", kOk},
      {ModuleModel::Ground, "AT^GVER", "\r\n^GVER:TLV-G120 V2.1.5\r\nOK\r\n"},
      {ModuleModel::Ground, "AT^GSDMD", "\r\n^GSDMD:KTZ\r\nOK\r\n"},
      {ModuleModel::Ground, "AT^SSMOD=1", "\r\nKTZ\r\n"},
      {ModuleModel::Ground, "AT^SSMOD=9", "\r\nKTZ\r\n"},
      {ModuleModel::Ground, "AT^GKEY", "\r\n^GKEY:\"9174\"\r\nOK\r\n"},
      {ModuleModel::Ground, "AT^SCHN=1", kOk},
      {ModuleModel::Legacy, "AT^GVER", "\r\n^GVER:TLV-A100 V1.6.2\r\nOK\r\n"},
      {ModuleModel::Legacy, "AT^GSDMD", "\r\nUNSUPPORT\r\n"},
      {ModuleModel::Legacy, "AT^SSMOD=2", "\r\nUNSUPPORT\r\n"},
      {ModuleModel::Legacy, "AT^GBR", "\r\n^GBR:115200\r\nOK\r\n"},
  };
  for (const ModelCase& c : cases) {
    ModuleSettings settings;
    settings.model = c.model;
    ModuleResponder module = InConfigMode(settings);
    EXPECT_EQ(module.Answer(c.command), c.answer) << ModelName(c.model) << " " << c.command;
  }
}

TEST(ModuleResponder, OnlyTheCompactVersionCarriesItsTag) {
  for (ModuleModel model :
       {ModuleModel::Standard, ModuleModel::Compact, ModuleModel::Ground, ModuleModel::Legacy}) {
    ModuleSettings settings;
    settings.model = model;
    ModuleResponder module = InConfigMode(settings);
    // Comparing two booleans checks both directions at once: the tag must be present for Compact
    // and absent for the other three models.
    EXPECT_EQ(Contains(module.Answer("AT^GVER"), kCompactModelTag), model == ModuleModel::Compact)
        << ModelName(model);
  }
}

TEST(ModuleResponder, WorkingModeSetsOnUnitsWithoutModesChangeNothing) {
  for (ModuleModel model : {ModuleModel::Ground, ModuleModel::Legacy}) {
    ModuleSettings settings;
    settings.model = model;
    ModuleResponder module = InConfigMode(settings);
    module.Answer("AT^SSMOD=3");
    // The whole settings object is compared, so a change to a field other than the working mode
    // would fail too.
    EXPECT_EQ(module.settings(), settings) << ModelName(model);
  }
}

// The assistant reads the compact model's rate a fixed distance after "UART1": its own constants
// meet the module's answer here.
TEST(ModuleResponder, CompactUartRateSitsWhereTheAssistantReadsIt) {
  for (int rate : kModuleUartRates) {
    ModuleSettings settings;
    settings.model = ModuleModel::Compact;
    settings.uartBaud = rate;
    ModuleResponder module = InConfigMode(settings);
    const std::string answer = module.Answer("AT^GBR");
    const size_t token = answer.find(kCompactUartToken);
    // This has to stop the test: npos plus the offset would wrap round to a small index, and the
    // parse would start at the wrong place.
    ASSERT_NE(token, std::string::npos) << answer;
    // The substring still carries the closing "\r\nOK\r\n", so the match also relies on
    // ParseDecimal stopping after the digits.
    EXPECT_EQ(ParseDecimal(std::string_view(answer).substr(token + kCompactUartValueOffset)), rate);
  }
}

// The channel is carried over by its position in the plan row, and a position past the end of a
// shorter row becomes the last one. 24515 is third in its row, so band 1 gives 8185, also third.
// The 10 MHz row has two entries, so the position drops to second (8210, then 14429 in band 2),
// and the 20 MHz row drops it to first. The earlier position is not restored: going back to 3 MHz
// gives 14304, not 14404.
TEST(ModuleResponder, FixedChannelKeepsItsPlaceWhenBandOrBandwidthChanges) {
  struct Step {
    std::string_view command;
    int fixedChannel;
  };
  ModuleSettings start;
  start.band = 3;
  start.bandwidthCode = 1;  // 3 MHz: 24115 24315 24515 24715
  start.fixedMode = true;
  start.fixedChannel = 24515;
  const std::vector<Step> steps{
      {"AT^SCHN=1", 8185},   // same place in band 1's 3/5 MHz row
      {"AT^SBW=2", 8185},    // 5 MHz shares the row
      {"AT^SBW=3", 8210},    // the 10 MHz row has two channels: the last one
      {"AT^SCHN=2", 14429},
      {"AT^SBW=5", 14379},   // the single 20 MHz centre
      {"AT^SBW=1", 14304},
  };
  // One module walks through the steps, each starting from the channel the previous one left. That
  // is why a refused command ends the test.
  ModuleResponder module = InConfigMode(start);
  for (const Step& step : steps) {
    ASSERT_EQ(module.Answer(step.command), kOk) << step.command;
    EXPECT_EQ(module.settings().fixedChannel, step.fixedChannel) << step.command;
    EXPECT_TRUE(module.settings().fixedMode);
  }
}

// The whole plan, row by row: each channel is taken in its row and refused in the others.
TEST(ModuleResponder, TakesExactlyThePlanChannelsOfEachBandAndBandwidth) {
  struct Row {
    int band;
    int bandwidthCode;
    std::vector<int> channels;
  };
  const std::vector<Row> plan{
      {.band = 1, .bandwidthCode = 1, .channels = {8085, 8135, 8185, 8235}},
      {.band = 1, .bandwidthCode = 2, .channels = {8085, 8135, 8185, 8235}},
      {.band = 1, .bandwidthCode = 3, .channels = {8110, 8210}},
      {.band = 1, .bandwidthCode = 5, .channels = {8160}},
      {.band = 2, .bandwidthCode = 1, .channels = {14304, 14354, 14404, 14454}},
      {.band = 2, .bandwidthCode = 2, .channels = {14304, 14354, 14404, 14454}},
      {.band = 2, .bandwidthCode = 3, .channels = {14329, 14429}},
      {.band = 2, .bandwidthCode = 5, .channels = {14379}},
      {.band = 3, .bandwidthCode = 1, .channels = {24115, 24315, 24515, 24715}},
      {.band = 3, .bandwidthCode = 2, .channels = {24115, 24315, 24515, 24715}},
      {.band = 3, .bandwidthCode = 3, .channels = {24215, 24615}},
      {.band = 3, .bandwidthCode = 5, .channels = {24415}},
  };
  // Holds 33 entries, 11 for each band. Codes 1 and 2 share their channels, so those appear twice,
  // which merely repeats a check. With 12 rows this makes 396 sets.
  std::vector<int> every;
  for (const Row& row : plan) every.insert(every.end(), row.channels.begin(), row.channels.end());
  for (const Row& row : plan) {
    ModuleSettings settings;
    settings.band = row.band;
    settings.bandwidthCode = row.bandwidthCode;
    for (int channel : every) {
      // Membership goes by value, not by the row a channel was copied from: 8085 counts as in the
      // row for code 1 and for code 2.
      const bool inRow =
          std::find(row.channels.begin(), row.channels.end(), channel) != row.channels.end();
      ModuleResponder module = InConfigMode(settings);
      EXPECT_EQ(module.Answer("AT^SFIX=1," + std::to_string(channel)), inRow ? kOk : kError)
          << "band " << row.band << " code " << row.bandwidthCode << " channel " << channel;
    }
  }
}

TEST(ModuleResponder, FixedChannelMustBeInThePlanRowOfTheCurrentBandAndBandwidth) {
  ModuleSettings settings;
  settings.band = 1;
  settings.bandwidthCode = 3;  // 10 MHz: 8110 8210
  ModuleResponder module = InConfigMode(settings);
  EXPECT_EQ(module.Answer("AT^SFIX=1,8110"), kOk);
  // The answer to this read starts with "DLF:" and not with the command's own name, unlike AT^GPWR
  // or AT^GBR.
  EXPECT_EQ(module.Answer("AT^GFIX"), "\r\nDLF:1,8110\r\nOK\r\n");
  EXPECT_EQ(module.Answer("AT^SFIX=1,8135"), kError);  // a 3/5 MHz channel
  EXPECT_EQ(module.Answer("AT^SFIX=1,0"), kError);     // an empty slot of the 10 MHz row
  // Both refused sets came after 8110 was accepted, so this shows that a refusal leaves the
  // earlier channel in place.
  EXPECT_EQ(module.settings().fixedChannel, 8110);
}

TEST(ModuleResponder, RestartLeavesConfigModeAndKeepsSettings) {
  ModuleResponder module = InConfigMode();
  // Power 1 differs from the 2 that an unchanged module reports, so the final check can tell kept
  // settings from reset ones.
  ASSERT_EQ(module.Answer("AT^SPWR=1"), kOk);
  module.Restart();
  EXPECT_FALSE(module.configMode());
  EXPECT_EQ(module.Answer("AT^GPWR"), "");
  EXPECT_EQ(module.Answer("+++"), kEnter);
  EXPECT_EQ(module.settings().power, 1);
}

}  // namespace
}  // namespace tolvane
