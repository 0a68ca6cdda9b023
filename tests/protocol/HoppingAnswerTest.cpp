// The hopping answer: hopping or fixed mode, the reported channel shown in the fixed list,
// and fixedFreqSel following what the list then shows.
#include "EngineFixture.h"

namespace tolvane {
namespace {

constexpr const char* kCaption = "Setting Fixed Frequency";

struct HoppingCase {
  const char* name;
  std::string answer;
  ContextBefore before;
  std::string log;
  bool fixedModeAfter;
  bool hoppingChecked;
  bool fixedChecked;
  bool listEnabled;
  Strings items;         // the list starts with "old" (selected) and is disabled
  std::string selected;  // the selected item's text, empty for none
  std::string fixedFreqSel;
  std::vector<Warning> warnings{};
};
void PrintTo(const HoppingCase& c, std::ostream* os) {
  *os << c.name;
}

const Strings kOld{"old"};
const Strings kBand1Narrow{"808", "813", "818", "823"};

const HoppingCase kHoppingCases[] = {
    {"Hopping",
     "\r\nDLF:0\r\nOK\r\n",
     {.band = 1, .bandwidthMHz = 3, .fixedMode = true},
     "\r\nGet Hopping Mode Done!\r\n",
     false,
     true,
     false,
     false,
     kOld,
     "old",
     "older"},
    {"NoDigitIsHopping",
     "DLF:",
     {.fixedMode = true},
     "\r\nGet Hopping Mode Done!\r\n",
     false,
     true,
     false,
     false,
     kOld,
     "old",
     "older"},
    {"NoToken",
     "\r\nOK\r\n",
     {},
     "\r\nGet Fixed Frequency Failed!\r\n",
     false,
     false,
     false,
     false,
     kOld,
     "old",
     "older"},
    {"OtherMode",
     "DLF:2,8160",
     {},
     "Get Fixed Frequency Failed!\r\n",
     false,
     false,
     false,
     false,
     kOld,
     "old",
     "older"},
    {"HugeModeSaturates",
     "DLF:99999999999999999999",
     {},
     "Get Fixed Frequency Failed!\r\n",
     false,
     false,
     false,
     false,
     kOld,
     "old",
     "older"},
    // Fixed mode without a channel is reported as a failure and changes nothing.
    {"FixedWithoutComma",
     "\r\nDLF:1\r\nOK\r\n",
     {.band = 1, .bandwidthMHz = 20},
     "\r\nGet Fixed Frequency Failed!\r\n",
     false,
     false,
     false,
     false,
     kOld,
     "old",
     "older"},
    {"FixedAtTheEndOfTheText",
     "DLF:1",
     {},
     "\r\nGet Fixed Frequency Failed!\r\n",
     false,
     false,
     false,
     false,
     kOld,
     "old",
     "older"},
    {"Fixed20MCentre",
     "\r\nDLF:1,8160\r\nOK\r\n",
     {.band = 1, .bandwidthMHz = 20},
     "\r\nGet Fixed Frequency Done!\r\n",
     true,
     false,
     true,
     true,
     {"816"},
     "816",
     "816"},
    {"Fixed5MSecondChannel",
     "DLF:1,14354",
     {.band = 2, .bandwidthMHz = 5},
     "\r\nGet Fixed Frequency Done!\r\n",
     true,
     false,
     true,
     true,
     {"1430", "1435", "1440", "1445"},
     "1435",
     "1435"},
    {"Fixed10MBand3",
     "DLF:1,24615",
     {.band = 3, .bandwidthMHz = 10},
     "\r\nGet Fixed Frequency Done!\r\n",
     true,
     false,
     true,
     true,
     {"2421", "2461"},
     "2461",
     "2461"},
    {"FixedValueOutsideTheRow",
     "DLF:1,8110",
     {.band = 1, .bandwidthMHz = 3},
     "\r\nGet Fixed Frequency Done:8110!\r\n",
     true,
     false,
     true,
     true,
     kBand1Narrow,
     "",
     ""},
    {"FixedHugeValue",
     "DLF:1,99999999999",
     {.band = 1, .bandwidthMHz = 3},
     "\r\nGet Fixed Frequency Done:2147483647!\r\n",
     true,
     false,
     true,
     true,
     kBand1Narrow,
     "",
     ""},
    {"FixedWithNothingLearntShowsTheRawValue",
     "DLF:1,8160",
     {},
     "",
     true,
     false,
     true,
     true,
     {"8160"},
     "8160",
     "8160"},
    {"FixedWithNoBandwidthWarnsAndMatchesThe20MCentre",
     "DLF:1,8160",
     {.band = 1},
     "\r\nGet Fixed Frequency Done!\r\n",
     true,
     false,
     false,
     true,
     {},
     "",
     "",
     {{"Please get bandwidth first!!!", kCaption}}},
    {"FixedWithNoBandUsesBand3Rows",
     "DLF:1,24215",
     {.bandwidthMHz = 10},
     "\r\nGet Fixed Frequency Done!\r\n",
     true,
     false,
     false,
     true,
     {},
     "",
     "",
     {{"Please get frequency first!", kCaption}}},
    {"FixedWithNoBandAndAnotherBandsValue",
     "DLF:1,8110",
     {.bandwidthMHz = 10},
     "\r\nGet Fixed Frequency Done:8110!\r\n",
     true,
     false,
     false,
     true,
     {},
     "",
     "",
     {{"Please get frequency first!", kCaption}}},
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
  EXPECT_EQ(ctx_.IsFixedMode(), c.fixedModeAfter);
  EXPECT_EQ(dialog_.Checked(IDC_HOPPING), c.hoppingChecked);
  EXPECT_EQ(dialog_.Checked(IDC_FIXED), c.fixedChecked);
  EXPECT_EQ(dialog_.Enabled(IDC_FIXED_FREQ), c.listEnabled);
  EXPECT_EQ(dialog_.Items(IDC_FIXED_FREQ), c.items);
  EXPECT_EQ(dialog_.SelectedText(IDC_FIXED_FREQ), c.selected);
  EXPECT_EQ(FixedFreqSel(), c.fixedFreqSel);
  EXPECT_EQ(dialog_.warnings(), c.warnings);
  EXPECT_GE(refreshes_, 1);
}

INSTANTIATE_TEST_SUITE_P(GetAnswers, HoppingAnswer, ::testing::ValuesIn(kHoppingCases), CaseName());

TEST_F(EngineTest, FixedAnswerSplitAcrossTwoReadsShowsNoMadeUpChannel) {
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
