#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "model/ControlIds.h"
#include "model/LinkStates.h"
#include "model/ParamTables.h"

// The command line's settings, one row each: the word `read` prints and `set` takes, the read
// step that learns it, the dialog's controls that set it, its place in the write order, its
// words and what the engine's records carry for each. Read, set, profiles, reports and
// `--help` all follow this table.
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
// Point to point, then the repeater sub-modes in the order of the dialog's sub-mode list
// ("Tx", "Repeater").
inline constexpr std::array<std::string_view, 3> kModeWords{"p2p", "tx", "repeater"};

// How a setting's value is read off the dialog and chosen in it.
enum class SettingKind {
  List,     // an item of its list
  Key,      // the encryption option buttons and the code typed in its field: the secret
  Channel,  // the hopping or fixed option buttons and an item of the fixed-frequency list
  Mode,     // the working-mode option buttons and an item of the repeater sub-mode list
};

// What the engine's records carry for each word of a list (RequestRecord::value).
inline constexpr std::array<int, 3> kLevelNumbers{1, 2, 3};  // power and band
inline constexpr std::array<int, 3> kModeNumbers{kWorkModePointToPoint, kWorkModeRepeaterBase,
                                                 kWorkModeRepeaterBase + 1};

struct SettingRow {
  std::string_view word;
  RxState readStep;  // the read-all step that learns it
  SettingKind kind;
  ControlId valueControl;  // the list its value is picked from (the key: the code field)
  ControlId setButton;
  // Band and bandwidth first (the channels depend on them), the UART rate last (it changes
  // the line itself).
  int writeOrder;
  // The words it takes, in the order of its list, and what the records carry for each; none
  // for a code or a channel of the plan.
  std::span<const std::string_view> values;
  std::span<const int> recorded;
  std::string_view freeHelp;  // what a setting without a word list takes, for the help
};

// In the order `read` prints them and profiles keep them.
// clang-format off
inline constexpr std::array<SettingRow, 7> kSettingRows{{
    {kPowerWord, RX_GET_POWER, SettingKind::List, IDC_POWER, IDC_SET_POWER, 3, kPowerTexts,
     kLevelNumbers, {}},
    {kBandWord, RX_GET_BAND, SettingKind::List, IDC_BAND, IDC_SET_BAND, 1, kBandTexts,
     kLevelNumbers, {}},
    {kBandwidthWord, RX_GET_BANDWIDTH, SettingKind::List, IDC_BANDWIDTH, IDC_SET_BANDWIDTH, 2,
     kBandwidthTexts, kBandwidthMHz, {}},
    {kUartBaudWord, RX_GET_UART_BAUD, SettingKind::List, IDC_UART_BAUD, IDC_SET_UART_BAUD, 7,
     kBaudTexts, kBaudRates, {}},
    {kKeyWord, RX_GET_KEY, SettingKind::Key, IDC_CODE, IDC_SET_CODE, 4, {}, {},
     "CODE|off|- (- reads the code from standard input, kept out of the process list)"},
    {kChannelWord, RX_GET_HOPPING, SettingKind::Channel, IDC_FIXED_FREQ, IDC_SET_HOPPING, 5, {},
     {}, "CHANNEL|hopping (e.g. 2421, a channel of the band and bandwidth in force)"},
    {kModeWord, RX_GET_WORK_MODE, SettingKind::Mode, IDC_MODE, IDC_SET_MODE, 6, kModeWords,
     kModeNumbers, {}},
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

// What the row's setting takes, as the help writes it: "Low|Middle|High".
std::string ValuesHelp(const SettingRow& row);

// Whether `word` names the encryption code, which is masked unless asked for.
bool IsCodeSetting(std::string_view word);

// The word of a list row for what a record carries (RequestRecord::value); empty when it
// stands for none of the row's words.
std::string WordForRecorded(const SettingRow& row, std::string_view recorded);
// The number a record carries for one of the row's words; 0 for a word it does not take.
int RecordedForWord(const SettingRow& row, std::string_view word);

}  // namespace tolvane::cli
