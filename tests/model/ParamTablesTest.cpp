/*
 * Checks the parameter lists, the bandwidth codes and the channel plan against values written out
 * by hand, so an edit to a table shows up as a failure. Bandwidth takes three forms that must not
 * be mixed: the wire code, the list index and the value in MHz. The MHz value picks a plan row,
 * and band, row and index together pick a channel. Lookups outside the tables are tested too,
 * since they return fixed fallbacks instead of failing.
 */
#include "model/ParamTables.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace tolvane {
namespace {

TEST(ParamTables, ListTextsAndEncodings) {
  EXPECT_EQ(kBaudRates, (std::array<int, 8>{9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000}));
  // Rates and texts are separate arrays joined only by position, so an entry added or moved in one
  // needs the same change in the other.
  for (size_t i = 0; i < kBaudRates.size(); ++i) {
    EXPECT_EQ(std::string(kBaudTexts[i]), std::to_string(kBaudRates[i]));
  }
  EXPECT_EQ(kPowerTexts, (std::array<std::string_view, 3>{"Low", "Middle", "High"}));
  EXPECT_EQ(kBandTexts, (std::array<std::string_view, 3>{"800MHz", "1.4GHz", "2.4GHz"}));
  EXPECT_EQ(kBandwidthTexts, (std::array<std::string_view, 4>{"3M", "5M", "10M", "20M"}));
  EXPECT_EQ(kWorkModeTexts, (std::array<std::string_view, 2>{"Tx", "Repeater"}));
  EXPECT_EQ(EncryptionOffCode(false), "9174");
  EXPECT_EQ(EncryptionOffCode(true), "7958");
}

TEST(ParamTables, BandwidthFromWireCode) {
  struct Case {
    int code, mhz, index;
  };
  // Wire codes skip 4, so a code is not simply the list index plus one: code 5 is 20 MHz at index
  // 3. An unknown code gives 0 MHz and index 4, one past the four bandwidth texts, so that index
  // must not be used to read them.
  const std::vector<Case> cases{{1, 3, 0}, {2, 5, 1}, {3, 10, 2}, {5, 20, 3}, {4, 0, 4},
                                {6, 0, 4}, {0, 0, 4}, {-1, 0, 4}, {INT_MAX, 0, 4}};
  for (const auto& c : cases) {
    const BandwidthCode got = BandwidthFromWireCode(c.code);
    EXPECT_EQ(got.mhz, c.mhz) << "code " << c.code;
    EXPECT_EQ(got.listIndex, c.index) << "code " << c.code;
  }
}

// An index outside the list falls back to 20 MHz, unlike an unknown wire code, which gives 0.
TEST(ParamTables, BandwidthForSetIndex) {
  EXPECT_EQ(BandwidthMHzForIndex(0), 3);
  EXPECT_EQ(BandwidthMHzForIndex(1), 5);
  EXPECT_EQ(BandwidthMHzForIndex(2), 10);
  EXPECT_EQ(BandwidthMHzForIndex(3), 20);
  EXPECT_EQ(BandwidthMHzForIndex(-1), 20);
  EXPECT_EQ(BandwidthMHzForIndex(7), 20);
}

// The whole plan, both columns: each row's values and display texts in list order.
TEST(ParamTables, ChannelPlanRows) {
  struct Row {
    int band, mhz;
    std::vector<int> values;
    std::vector<std::string> texts;
  };
  const std::vector<Row> rows{
      {1, 3, {8085, 8135, 8185, 8235}, {"808", "813", "818", "823"}},
      {1, 5, {8085, 8135, 8185, 8235}, {"808", "813", "818", "823"}},
      {1, 10, {8110, 8210}, {"811", "821"}},
      {1, 20, {8160}, {"816"}},
      {2, 3, {14304, 14354, 14404, 14454}, {"1430", "1435", "1440", "1445"}},
      {2, 10, {14329, 14429}, {"1432", "1442"}},
      {2, 20, {14379}, {"1437"}},
      {3, 5, {24115, 24315, 24515, 24715}, {"2411", "2431", "2451", "2471"}},
      {3, 10, {24215, 24615}, {"2421", "2461"}},
      {3, 20, {24415}, {"2441"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("band " + std::to_string(row.band) + " " + std::to_string(row.mhz) + " MHz");
    const auto channels = PlanChannels(row.band, PlanRowFor(row.mhz));
    // Stops the test on a wrong count, because the loop reads the expected values by the same
    // index. Empty slots are not part of the channels returned: a 10 MHz row has two entries, not
    // four.
    ASSERT_EQ(channels.size(), row.values.size());
    for (size_t i = 0; i < channels.size(); ++i) {
      EXPECT_EQ(channels[i].value, row.values[i]);
      EXPECT_EQ(std::string(channels[i].text), row.texts[i]);
      // The display text is the value in MHz with the fraction dropped.
      EXPECT_EQ(std::string(channels[i].text), std::to_string(channels[i].value / 10));
      EXPECT_EQ(ChannelValue(row.band, row.mhz, static_cast<int>(i)), row.values[i]);
    }
  }
}

TEST(ParamTables, ChannelValueNeverLeavesThePlan) {
  // 10 MHz rows have two empty slots.
  EXPECT_EQ(ChannelValue(1, 10, 2), 0);
  EXPECT_EQ(ChannelValue(3, 10, 3), 0);
  // 20 MHz (and any bandwidth not in the plan) gives the centre for every index.
  for (int index : {-1, 0, 3, 99, INT_MIN, INT_MAX}) {
    EXPECT_EQ(ChannelValue(2, 20, index), 14379) << index;
    EXPECT_EQ(ChannelValue(1, 0, index), 8160) << index;
  }
  // Out of range indices and bands yield 0 and an empty text.
  for (int index : {-1, 4, 1000, INT_MIN, INT_MAX}) {
    EXPECT_EQ(ChannelAt(1, 3, index).value, 0) << index;
    EXPECT_EQ(ChannelAt(2, 10, index).text, "") << index;
  }
  for (int band : {0, 4, -1, INT_MAX}) EXPECT_EQ(ChannelAt(band, 20, 0).value, 0) << band;
}

}  // namespace
}  // namespace tolvane
