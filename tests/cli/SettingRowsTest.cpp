#include "cli/words/SettingRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "cli/session/ModuleReadout.h"
#include "cli/words/SettingWords.h"
#include "protocol/RequestTable.h"

namespace tolvane::cli {
namespace {

size_t WritePosition(std::string_view word) {
  const auto rows = RowsInWriteOrder();
  return static_cast<size_t>(
      std::find_if(rows.begin(), rows.end(),
                   [&](const SettingRow* row) { return row->word == word; }) -
      rows.begin());
}

// Band and bandwidth decide which channels exist; the UART rate changes the line under the
// sets that follow it.
TEST(SettingRows, WriteBandAndBandwidthBeforeTheChannelAndTheUartRateLast) {
  EXPECT_LT(WritePosition(kBandWord), WritePosition(kChannelWord));
  EXPECT_LT(WritePosition(kBandwidthWord), WritePosition(kChannelWord));
  EXPECT_EQ(WritePosition(kUartBaudWord), kSettingRows.size() - 1);
  std::set<int> orders;
  for (const SettingRow& row : kSettingRows) orders.insert(row.writeOrder);
  EXPECT_EQ(orders.size(), kSettingRows.size()) << "two settings share a place in the write order";
}

// Each row names a read of the read-all chain, its own, and the progress names it after the
// setting.
TEST(SettingRows, EachSettingIsLearntByAReadOfTheChainOfItsOwn) {
  std::set<RxState> steps;
  for (const SettingRow& row : kSettingRows) {
    const Request* read = RequestWaitingIn(row.readStep);
    ASSERT_NE(read, nullptr) << row.word;
    EXPECT_NE(read->chain, InChain::No) << row.word;
    EXPECT_EQ(SettingReadIn(row.readStep), &row);
    EXPECT_EQ(ReadStepName(row.readStep), row.word);
    steps.insert(row.readStep);
  }
  EXPECT_EQ(steps.size(), kSettingRows.size());
}

// Every value a row lists is one `set` takes, written as listed, and the help names it.
TEST(SettingRows, EveryListedValueIsTakenAndNamedInTheHelp) {
  const std::string help = SetValuesHelp();
  for (const SettingRow& row : kSettingRows) {
    EXPECT_NE(help.find(std::string(row.word) + "=" + ValuesHelp(row)), std::string::npos)
        << row.word;
    for (const std::string_view value : row.values) {
      std::string error;
      EXPECT_EQ(CanonicalValue(row.word, value, error), std::string(value)) << row.word << error;
      EXPECT_NE(AllowedValues(row.word).find(value), std::string::npos) << row.word;
    }
  }
}

}  // namespace
}  // namespace tolvane::cli
