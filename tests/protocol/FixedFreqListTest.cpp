// Filling the fixed-frequency list from the learnt band and bandwidth.
#include "EngineFixture.h"

namespace tolvane {
namespace {

// Checks what BuildFixedFreqList leaves in the dialog and the context for a learnt band and
// bandwidth. Each row of the table becomes one test: Arrange sets the learnt values, the dialog is
// put into a stale state, the list is built twice, and the items, selection, fixed mode, controls
// and warnings are compared. The last test starts with fixed mode already on, which the table rows
// do not ask for, to show what a warning leaves alone.
struct ListCase {
  const char* name;
  int band;
  int bandwidthMHz;
  Strings items;
  std::string warning{};  // empty: the list is filled
};

// The band is looked at before the bandwidth, so NothingLearnt, with both at 0, expects the
// frequency message. Band 1 gives the same four channels at 3 and 5 MHz, two at 10 and one at 20.
// Texts are compared exactly: the bandwidth warning ends in three exclamation marks for bands 1
// and 2 but in one for band 3.
const ListCase kListCases[] = {
    {.name = "Band1At3M", .band = 1, .bandwidthMHz = 3, .items = {"808", "813", "818", "823"}},
    {.name = "Band1At5M", .band = 1, .bandwidthMHz = 5, .items = {"808", "813", "818", "823"}},
    {.name = "Band1At10M", .band = 1, .bandwidthMHz = 10, .items = {"811", "821"}},
    {.name = "Band1At20M", .band = 1, .bandwidthMHz = 20, .items = {"816"}},
    {.name = "Band2At5M", .band = 2, .bandwidthMHz = 5, .items = {"1430", "1435", "1440", "1445"}},
    {.name = "Band2At10M", .band = 2, .bandwidthMHz = 10, .items = {"1432", "1442"}},
    {.name = "Band2At20M", .band = 2, .bandwidthMHz = 20, .items = {"1437"}},
    {.name = "Band3At3M", .band = 3, .bandwidthMHz = 3, .items = {"2411", "2431", "2451", "2471"}},
    {.name = "Band3At10M", .band = 3, .bandwidthMHz = 10, .items = {"2421", "2461"}},
    {.name = "Band3At20M", .band = 3, .bandwidthMHz = 20, .items = {"2441"}},
    {.name = "Band1NoBandwidth",
     .band = 1,
     .bandwidthMHz = 0,
     .items = {},
     .warning = "Please get bandwidth first!!!"},
    {.name = "Band2NoBandwidth",
     .band = 2,
     .bandwidthMHz = 0,
     .items = {},
     .warning = "Please get bandwidth first!!!"},
    {.name = "Band3NoBandwidth",
     .band = 3,
     .bandwidthMHz = 0,
     .items = {},
     .warning = "Please get bandwidth first!"},
    {.name = "Band1StrayBandwidth",
     .band = 1,
     .bandwidthMHz = 7,
     .items = {},
     .warning = "Please get bandwidth first!!!"},
    {.name = "NoBand",
     .band = 0,
     .bandwidthMHz = 10,
     .items = {},
     .warning = "Please get frequency first!"},
    {.name = "StrayBand",
     .band = 4,
     .bandwidthMHz = 20,
     .items = {},
     .warning = "Please get frequency first!"},
    {.name = "NothingLearnt",
     .band = 0,
     .bandwidthMHz = 0,
     .items = {},
     .warning = "Please get frequency first!"},
};

class FixedFreqList : public EngineTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FixedFreqList, OffersTheChannelsOrSaysWhatToReadFirst) {
  const ListCase& c = GetParam();
  Arrange({.band = c.band, .bandwidthMHz = c.bandwidthMHz});
  // The stale item must vanish in both outcomes, since rows with a warning expect an empty list.
  dialog_.InsertString(IDC_FIXED_FREQ, 0, "old");
  dialog_.SetCurSel(IDC_FIXED_FREQ, 0);
  dialog_.EnableWindow(IDC_FIXED_FREQ, false);
  dialog_.SetCheck(IDC_FIXED, true);

  BuildFixedFreqList(ctx_, dialog_);
  BuildFixedFreqList(ctx_, dialog_);  // a second call leaves one copy

  EXPECT_EQ(dialog_.Items(IDC_FIXED_FREQ), c.items);
  EXPECT_EQ(dialog_.Selection(IDC_FIXED_FREQ), -1);
  // One flag drives three checks: a filled list turns fixed mode on, enables the list and keeps
  // the box checked, while a warning ends with all three off.
  const bool filled = c.warning.empty();
  EXPECT_EQ(ctx_.IsFixedMode(), filled);
  EXPECT_EQ(dialog_.Enabled(IDC_FIXED_FREQ), filled);
  EXPECT_EQ(dialog_.Checked(IDC_FIXED), filled);
  std::vector<WarningBox> warnings;
  // Both calls warn, so a row without channels expects the same box twice; a filled row expects
  // none.
  if (!filled) warnings.assign(2, WarningBox{c.warning, "Setting Fixed Frequency"});
  EXPECT_EQ(dialog_.warnings(), warnings);
  EXPECT_EQ(Log(), "");
}

INSTANTIATE_TEST_SUITE_P(FixedFreqList, FixedFreqList, ::testing::ValuesIn(kListCases), CaseName());

// Band 2 is given without a bandwidth, so the call warns. Fixed mode and the enabled list survive
// it and only the check box is cleared; in the table those two are off beforehand, so the rows
// alone could not tell kept from cleared.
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
