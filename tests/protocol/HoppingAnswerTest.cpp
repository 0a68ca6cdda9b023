// The hopping answer: hopping or fixed mode, the reported channel shown in the fixed list,
// and fixedFreqSel following what the list then shows.
#include <utility>

#include "EngineFixture.h"

namespace tolvane {
namespace {

constexpr const char* kCaption = "Setting Fixed Frequency";

const Strings kOld{"old"};
const Strings kBand1Narrow{"808", "813", "818", "823"};

// What the dialog shows after the answer. Before it, neither option button is checked, the
// fixed list is disabled with its one item "old" selected, and fixedFreqSel is "older".
struct Shown {
  bool fixedMode = false;
  bool hoppingChecked = false;
  bool fixedChecked = false;
  bool listEnabled = false;
  Strings items = kOld;
  std::string selected = "old";  // the selected item's text, empty for none
  std::string fixedFreqSel = "older";
  std::vector<WarningBox> warnings{};
};

const Shown kUnchanged{};
const Shown kHoppingShown{.hoppingChecked = true};

// Fixed mode, the list filled with `items` and the reported channel selected (`selected`
// empty when no item matches it).
Shown FixedOn(Strings items, std::string selected) {
  return {.fixedMode = true,
          .fixedChecked = true,
          .listEnabled = true,
          .items = std::move(items),
          .selected = selected,
          .fixedFreqSel = selected};
}

// Fixed mode, but the list could not be filled: it is left empty, the box says why, and the
// fixed button is unchecked again.
Shown FixedUnfilled(std::string warning) {
  return {.fixedMode = true,
          .listEnabled = true,
          .items = {},
          .selected = "",
          .fixedFreqSel = "",
          .warnings = {{std::move(warning), kCaption}}};
}

struct HoppingCase {
  const char* name;
  std::string answer;
  ContextBefore before{};
  std::string log;
  Shown after = kUnchanged;
};

const HoppingCase kHoppingCases[] = {
    {.name = "Hopping",
     .answer = "\r\nDLF:0\r\nOK\r\n",
     .before = {.band = 1, .bandwidthMHz = 3, .fixedMode = true},
     .log = "\r\nGet Hopping Mode Done!\r\n",
     .after = kHoppingShown},
    {.name = "NoDigitIsHopping",
     .answer = "DLF:",
     .before = {.fixedMode = true},
     .log = "\r\nGet Hopping Mode Done!\r\n",
     .after = kHoppingShown},
    {.name = "NoToken", .answer = "\r\nOK\r\n", .log = "\r\nGet Fixed Frequency Failed!\r\n"},
    {.name = "OtherMode", .answer = "DLF:2,8160", .log = "Get Fixed Frequency Failed!\r\n"},
    {.name = "HugeModeSaturates",
     .answer = "DLF:99999999999999999999",
     .log = "Get Fixed Frequency Failed!\r\n"},
    // Fixed mode without a channel is reported as a failure and changes nothing.
    {.name = "FixedWithoutComma",
     .answer = "\r\nDLF:1\r\nOK\r\n",
     .before = {.band = 1, .bandwidthMHz = 20},
     .log = "\r\nGet Fixed Frequency Failed!\r\n"},
    {.name = "FixedAtTheEndOfTheText",
     .answer = "DLF:1",
     .log = "\r\nGet Fixed Frequency Failed!\r\n"},
    {.name = "Fixed20MCentre",
     .answer = "\r\nDLF:1,8160\r\nOK\r\n",
     .before = {.band = 1, .bandwidthMHz = 20},
     .log = "\r\nGet Fixed Frequency Done!\r\n",
     .after = FixedOn({"816"}, "816")},
    {.name = "Fixed5MSecondChannel",
     .answer = "DLF:1,14354",
     .before = {.band = 2, .bandwidthMHz = 5},
     .log = "\r\nGet Fixed Frequency Done!\r\n",
     .after = FixedOn({"1430", "1435", "1440", "1445"}, "1435")},
    {.name = "Fixed10MBand3",
     .answer = "DLF:1,24615",
     .before = {.band = 3, .bandwidthMHz = 10},
     .log = "\r\nGet Fixed Frequency Done!\r\n",
     .after = FixedOn({"2421", "2461"}, "2461")},
    {.name = "FixedValueOutsideTheRow",
     .answer = "DLF:1,8110",
     .before = {.band = 1, .bandwidthMHz = 3},
     .log = "\r\nGet Fixed Frequency Done:8110!\r\n",
     .after = FixedOn(kBand1Narrow, "")},
    {.name = "FixedHugeValue",
     .answer = "DLF:1,99999999999",
     .before = {.band = 1, .bandwidthMHz = 3},
     .log = "\r\nGet Fixed Frequency Done:2147483647!\r\n",
     .after = FixedOn(kBand1Narrow, "")},
    {.name = "FixedWithNothingLearntShowsTheRawValue",
     .answer = "DLF:1,8160",
     .log = "",
     .after = FixedOn({"8160"}, "8160")},
    {.name = "FixedWithNoBandwidthWarnsAndMatchesThe20MCentre",
     .answer = "DLF:1,8160",
     .before = {.band = 1},
     .log = "\r\nGet Fixed Frequency Done!\r\n",
     .after = FixedUnfilled("Please get bandwidth first!!!")},
    {.name = "FixedWithNoBandUsesBand3Rows",
     .answer = "DLF:1,24215",
     .before = {.bandwidthMHz = 10},
     .log = "\r\nGet Fixed Frequency Done!\r\n",
     .after = FixedUnfilled("Please get frequency first!")},
    {.name = "FixedWithNoBandAndAnotherBandsValue",
     .answer = "DLF:1,8110",
     .before = {.bandwidthMHz = 10},
     .log = "\r\nGet Fixed Frequency Done:8110!\r\n",
     .after = FixedUnfilled("Please get frequency first!")},
};

class HoppingAnswer : public EngineTest, public ::testing::WithParamInterface<HoppingCase> {};

TEST_P(HoppingAnswer, ShowsTheModeAndTheChannel) {
  const HoppingCase& c = GetParam();
  Arrange(c.before);
  {
    ContextLock hold(ctx_.mutex);
    ctx_.fixedFreqSel = "older";
  }
  dialog_.InsertString(IDC_FIXED_FREQ, 0, "old");
  dialog_.SetCurSel(IDC_FIXED_FREQ, 0);
  dialog_.EnableWindow(IDC_FIXED_FREQ, false);

  Answer(RX_GET_HOPPING, c.answer);

  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_TRUE(engine_.chainOk());
  EXPECT_EQ(ctx_.IsFixedMode(), c.after.fixedMode);
  EXPECT_EQ(dialog_.Checked(IDC_HOPPING), c.after.hoppingChecked);
  EXPECT_EQ(dialog_.Checked(IDC_FIXED), c.after.fixedChecked);
  EXPECT_EQ(dialog_.Enabled(IDC_FIXED_FREQ), c.after.listEnabled);
  EXPECT_EQ(dialog_.Items(IDC_FIXED_FREQ), c.after.items);
  EXPECT_EQ(dialog_.SelectedText(IDC_FIXED_FREQ), c.after.selected);
  EXPECT_EQ(FixedFreqSel(), c.after.fixedFreqSel);
  EXPECT_EQ(dialog_.warnings(), c.after.warnings);
  EXPECT_GE(refreshes_, 1);
}

INSTANTIATE_TEST_SUITE_P(GetAnswers, HoppingAnswer, ::testing::ValuesIn(kHoppingCases), CaseName());

// The line goes quiet after "DLF:1": the answer is judged as it stands, and its channel, coming
// after that, belongs to no request.
TEST_F(EngineTest, FixedAnswerWithoutItsChannelShowsNoMadeUpChannel) {
  Arrange({.band = 1, .bandwidthMHz = 20});
  Answer(RX_GET_HOPPING, "\r\nDLF:1");
  Poll(",8160\r\nOK\r\n");  // arrives while idle and is dropped
  EXPECT_EQ(Log(), "\r\nGet Fixed Frequency Failed!\r\n");
  EXPECT_TRUE(dialog_.Items(IDC_FIXED_FREQ).empty());
  EXPECT_FALSE(ctx_.IsFixedMode());
  EXPECT_EQ(State(), RX_IDLE);
}

}  // namespace
}  // namespace tolvane
