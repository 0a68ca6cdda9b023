#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "model/ControlIds.h"
#include "model/LinkStates.h"
#include "model/ParamTables.h"

// The command line's settings, one row each: the word `read` prints and `set` takes, the read
// step that learns it, the dialog's controls that set it, its place in the write order and
// its values in the help. Read, set, profiles, reports and `--help` all follow this table.
namespace tolvane::cli {

inline constexpr std::string_view kPowerWord = "power";
inline constexpr std::string_view kBandWord = "band";
inline constexpr std::string_view kBandwidthWord = "bandwidth";
inline constexpr std::string_view kUartBaudWord = "uart-baud";
inline constexpr std::string_view kKeyWord = "key";
inline constexpr std::string_view kChannelWord = "channel";
inline constexpr std::string_view kModeWord = "mode";

// A few settings the dialog shows with option buttons have words of their own.
inline constexpr std::string_view kKeyOff = "off";
inline constexpr std::string_view kHopping = "hopping";
inline constexpr std::string_view kModeP2p = "p2p";
// The repeater sub-modes in the order of the dialog's sub-mode list ("Tx", "Repeater").
inline constexpr std::array<std::string_view, 2> kRepeaterModeWords{"tx", "repeater"};
inline constexpr std::array<std::string_view, 3> kModeWords{kModeP2p, kRepeaterModeWords[0],
                                                            kRepeaterModeWords[1]};

// How a setting's value is read off the dialog and chosen in it.
enum class SettingKind {
  List,     // an item of its list
  Key,      // the encryption option buttons and the code typed in its field
  Channel,  // the hopping or fixed option buttons and an item of the fixed-frequency list
  Mode,     // the working-mode option buttons and an item of the repeater sub-mode list
};

struct SettingRow {
  std::string_view word;
  RxState readStep;  // the read-all step that learns it
  SettingKind kind;
  ControlId valueControl;  // the list its value is picked from (the key: the code field)
  ControlId setButton;
  // Band and bandwidth first (the channels depend on them), the UART rate last (it changes
  // the line itself).
  int writeOrder;
  std::span<const std::string_view> values;  // empty: a code or a channel of the plan
  std::string_view help;                     // its values in the set command's help
};

// In the order `read` prints them and profiles keep them.
// clang-format off
inline constexpr std::array<SettingRow, 7> kSettingRows{{
    {kPowerWord, RX_GET_POWER, SettingKind::List, IDC_POWER, IDC_SET_POWER, 3, kPowerTexts,
     "Low|Middle|High"},
    {kBandWord, RX_GET_BAND, SettingKind::List, IDC_BAND, IDC_SET_BAND, 1, kBandTexts,
     "800MHz|1.4GHz|2.4GHz"},
    {kBandwidthWord, RX_GET_BANDWIDTH, SettingKind::List, IDC_BANDWIDTH, IDC_SET_BANDWIDTH, 2,
     kBandwidthTexts, "3M|5M|10M|20M"},
    {kUartBaudWord, RX_GET_UART_BAUD, SettingKind::List, IDC_UART_BAUD, IDC_SET_UART_BAUD, 7,
     kBaudTexts, "9600|...|128000"},
    {kKeyWord, RX_GET_KEY, SettingKind::Key, IDC_CODE, IDC_SET_CODE, 4, {},
     "CODE|off|- (- reads the code from standard input, kept out of the process list)"},
    {kChannelWord, RX_GET_HOPPING, SettingKind::Channel, IDC_FIXED_FREQ, IDC_SET_HOPPING, 5, {},
     "CHANNEL|hopping (e.g. 2421, a channel of the band and bandwidth in force)"},
    {kModeWord, RX_GET_WORK_MODE, SettingKind::Mode, IDC_MODE, IDC_SET_MODE, 6, kModeWords,
     "p2p|tx|repeater"},
}};
// clang-format on

// The words alone, in the same order.
inline constexpr std::array<std::string_view, kSettingRows.size()> kSettingWords = [] {
  std::array<std::string_view, kSettingRows.size()> words{};
  for (size_t i = 0; i < kSettingRows.size(); ++i) words[i] = kSettingRows[i].word;
  return words;
}();

// The row of `word`; nullptr for a word that names no setting.
const SettingRow* FindSettingRow(std::string_view word);

// The row whose read waits in `readStep`; nullptr for any other state.
const SettingRow* SettingReadIn(RxState readStep);

// The rows in write order.
std::array<const SettingRow*, kSettingRows.size()> RowsInWriteOrder();

// The set command's SETTING=VALUE help: "power=Low|Middle|High band=..." in row order.
std::string SetValuesHelp();

}  // namespace tolvane::cli
