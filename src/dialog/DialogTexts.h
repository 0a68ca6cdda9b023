/*
 * Holds the dialog's wording as compile-time constants, grouped by request, with a group's caption
 * ahead of its warnings. The using declarations add names from the enclosing namespace, so they
 * too can be reached through texts.
 */
#pragma once

#include <string_view>

#include "protocol/FixedFreqTexts.h"

// What the dialog's handlers say to the user: warning texts with their captions, and the
// log lines they write themselves.
namespace tolvane::texts {

// A printf-style format for one int: 3 gives "com 3".
inline constexpr std::string_view kPortItemFormat = "com %d";

inline constexpr std::string_view kPortConfig = "Port Config";
inline constexpr std::string_view kInvalidPort = "Invalid port!";
inline constexpr std::string_view kInvalidBaudrate = "Invalid baudrate!";
inline constexpr std::string_view kOpenPortFailed = "Open com port fail!";
inline constexpr std::string_view kNoPortOpen = "No port open";

inline constexpr std::string_view kPowerLevelConfig = "Power Level Config";
inline constexpr std::string_view kInvalidPowerLevel = "Invalid power level!";

inline constexpr std::string_view kFrequencyConfig = "Frequency Config";
inline constexpr std::string_view kInvalidFrequency = "Invalid frequency!";
// Log lines bring their own line ends on both sides, so they stand apart from whatever the log
// ended with; the warning texts have none.
inline constexpr std::string_view kUnsupportedOnCompactLine = "\r\nUnsupport for Q71!\r\n";

inline constexpr std::string_view kBaudrateConfig = "Baudrate Config";

inline constexpr std::string_view kChannelConfig = "Channel Config";
inline constexpr std::string_view kInvalidBandwidth = "Invalid bandwidth!!!";

inline constexpr std::string_view kSetEncryptionCode = "Set Encryption Code";
// The limits are part of the literal and do not follow kMinKeyCode and kMaxKeyCode, so a change to
// those needs an edit here as well.
inline constexpr std::string_view kInvalidEncryptionCode =
    "Invalid encryption code (100000 ~ 999999)!";
inline constexpr std::string_view kChooseEncryptionModeLine =
    "\r\nPlease setting encryption mode first!!!\r\n";

using tolvane::kSettingFixedFrequency;
inline constexpr std::string_view kChooseHoppingMode = "Please setting hopping mode first!";
inline constexpr std::string_view kChooseFixedFrequency = "Please setting fixed frequency first!";
using tolvane::kGetFrequencyFirst;
using tolvane::GetBandwidthFirst;

inline constexpr std::string_view kSetWorkingMode = "Set Working Mode";
inline constexpr std::string_view kChooseWorkingMode = "Please setting working mode first!";

}  // namespace tolvane::texts
