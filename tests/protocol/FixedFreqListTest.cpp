// Filling the fixed-frequency list from the learnt band and bandwidth.
#include "EngineFixture.h"

namespace tolvane {
namespace {

struct ListCase {
  const char* name;
  int band;
  int bandwidthMHz;
  Strings items;
  std::string warning;  // empty: the list is filled
};
void PrintTo(const ListCase& c, std::ostream* os) {
  *os << c.name;
}

const ListCase kListCases[] = {
    {"Band1At3M", 1, 3, {"808", "813", "818", "823"}, ""},
    {"Band1At5M", 1, 5, {"808", "813", "818", "823"}, ""},
    {"Band1At10M", 1, 10, {"811", "821"}, ""},
    {"Band1At20M", 1, 20, {"816"}, ""},
    {"Band2At5M", 2, 5, {"1430", "1435", "1440", "1445"}, ""},
    {"Band2At10M", 2, 10, {"1432", "1442"}, ""},
    {"Band2At20M", 2, 20, {"1437"}, ""},
    {"Band3At3M", 3, 3, {"2411", "2431", "2451", "2471"}, ""},
    {"Band3At10M", 3, 10, {"2421", "2461"}, ""},
    {"Band3At20M", 3, 20, {"2441"}, ""},
    {"Band1NoBandwidth", 1, 0, {}, "Please get bandwidth first!!!"},
    {"Band2NoBandwidth", 2, 0, {}, "Please get bandwidth first!!!"},
    {"Band3NoBandwidth", 3, 0, {}, "Please get bandwidth first!"},
    {"Band1StrayBandwidth", 1, 7, {}, "Please get bandwidth first!!!"},
    {"NoBand", 0, 10, {}, "Please get frequency first!"},
    {"StrayBand", 4, 20, {}, "Please get frequency first!"},
    {"NothingLearnt", 0, 0, {}, "Please get frequency first!"},
};

class FixedFreqList : public EngineTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FixedFreqList, OffersTheChannelsOrSaysWhatToReadFirst) {
  const ListCase& c = GetParam();
  Arrange({.band = c.band, .bandwidthMHz = c.bandwidthMHz});
  dialog_.InsertString(IDC_FIXED_FREQ, 0, "old");
  dialog_.SetCurSel(IDC_FIXED_FREQ, 0);
  dialog_.EnableWindow(IDC_FIXED_FREQ, false);
  dialog_.SetCheck(IDC_FIXED, true);

  BuildFixedFreqList(ctx_, dialog_);
  BuildFixedFreqList(ctx_, dialog_);  // a second call leaves one copy

  EXPECT_EQ(dialog_.Items(IDC_FIXED_FREQ), c.items);
  EXPECT_EQ(dialog_.Selection(IDC_FIXED_FREQ), -1);
  const bool filled = c.warning.empty();
  EXPECT_EQ(ctx_.IsFixedMode(), filled);
  EXPECT_EQ(dialog_.Enabled(IDC_FIXED_FREQ), filled);
  EXPECT_EQ(dialog_.Checked(IDC_FIXED), filled);
  std::vector<Warning> warnings;
  if (!filled) warnings.assign(2, Warning{c.warning, "Setting Fixed Frequency"});
  EXPECT_EQ(dialog_.warnings(), warnings);
  EXPECT_EQ(Log(), "");
}

INSTANTIATE_TEST_SUITE_P(FixedFreqList, FixedFreqList, ::testing::ValuesIn(kListCases), CaseName());

TEST_F(EngineTest, WarningKeepsFixedModeAndTheListsEnabledState) {
  Arrange({.band = 2, .fixedMode = true});
  dialog_.EnableWindow(IDC_FIXED_FREQ, true);
  BuildFixedFreqList(ctx_, dialog_);
  EXPECT_TRUE(ctx_.IsFixedMode());
  EXPECT_TRUE(dialog_.Enabled(IDC_FIXED_FREQ));
  EXPECT_FALSE(dialog_.Checked(IDC_FIXED));
}

}  // namespace
}  // namespace tolvane
