/*
 * Looks things up in the settings table and builds the help from it. Rows are found by their word
 * or by their read step, and are handed out as pointers into the constant table, so callers need
 * not free them and may keep them. WordForRecorded and RecordedForWord translate between a list's
 * words and the numbers in the records, by matching positions in two parallel lists.
 */
#include "cli/words/SettingRows.h"

#include <algorithm>

#include "model/TextParse.h"

namespace tolvane::cli {

const SettingRow* FindSettingRow(std::string_view word) {
  for (const SettingRow& row : kSettingRows) {
    if (row.word == word) return &row;
  }
  return nullptr;
}

const SettingRow* SettingReadIn(RxState readStep) {
  for (const SettingRow& row : kSettingRows) {
    if (row.readStep == readStep) return &row;
  }
  return nullptr;
}

std::array<const SettingRow*, kSettingRows.size()> RowsInWriteOrder() {
  std::array<const SettingRow*, kSettingRows.size()> rows{};
  for (size_t i = 0; i < kSettingRows.size(); ++i) rows[i] = &kSettingRows[i];
  // The order numbers in the table are all different, so the sort has a single outcome: band,
  // bandwidth, power, key, channel, mode, uart-baud.
  std::sort(rows.begin(), rows.end(),
            [](const SettingRow* a, const SettingRow* b) { return a->writeOrder < b->writeOrder; });
  return rows;
}

std::string ValuesHelp(const SettingRow& row) {
  // A code or a channel has no word list, so its free text is shown instead.
  if (row.values.empty()) return std::string(row.freeHelp);
  std::string help;
  for (const std::string_view value : row.values) {
    if (!help.empty()) help += '|';
    help += value;
  }
  return help;
}

std::string SetValuesHelp() {
  std::string help;
  for (const SettingRow& row : kSettingRows) {
    if (!help.empty()) help += ' ';
    help += std::string(row.word) + "=" + ValuesHelp(row);
  }
  return help;
}

bool IsCodeSetting(std::string_view word) {
  const SettingRow* row = FindSettingRow(word);
  return row != nullptr && row->kind == SettingKind::Key;
}

std::string WordForRecorded(const SettingRow& row, std::string_view recorded) {
  if (recorded.empty()) return {};
  const int number = ParseDecimal(recorded);
  // Stopping at the shorter list keeps both indexes valid. The key and channel rows have empty
  // lists, so they give an empty word here and 0 in RecordedForWord. For power, a recorded "2"
  // matches the second number and gives the second word.
  for (size_t i = 0; i < row.recorded.size() && i < row.values.size(); ++i) {
    if (row.recorded[i] == number) return std::string(row.values[i]);
  }
  return {};
}

int RecordedForWord(const SettingRow& row, std::string_view word) {
  for (size_t i = 0; i < row.values.size() && i < row.recorded.size(); ++i) {
    if (row.values[i] == word) return row.recorded[i];
  }
  return 0;
}

}  // namespace tolvane::cli
