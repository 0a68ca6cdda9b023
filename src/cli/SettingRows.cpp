/*
 * Searches and orders the constexpr kSettingRows table. The row pointers handed out point into
 * that table, so they stay valid for the whole run and callers must not free them.
 */
#include "cli/SettingRows.h"

#include <algorithm>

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

// Sorts pointers, so the table keeps its print order. The writeOrder values are distinct, which
// fixes the result: band, bandwidth, power, key, channel, mode, uart-baud.
std::array<const SettingRow*, kSettingRows.size()> RowsInWriteOrder() {
  std::array<const SettingRow*, kSettingRows.size()> rows{};
  for (size_t i = 0; i < kSettingRows.size(); ++i) rows[i] = &kSettingRows[i];
  std::sort(rows.begin(), rows.end(),
            [](const SettingRow* a, const SettingRow* b) { return a->writeOrder < b->writeOrder; });
  return rows;
}

std::string SetValuesHelp() {
  std::string help;
  for (const SettingRow& row : kSettingRows) {
    if (!help.empty()) help += ' ';
    help += std::string(row.word) + "=" + std::string(row.help);
  }
  return help;
}

}  // namespace tolvane::cli
