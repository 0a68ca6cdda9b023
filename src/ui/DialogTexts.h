/*
 * Keeps the fixed user-visible texts as compile-time views of string literals, so every includer
 * shares one definition and nothing has to be set up at start. Captions stand next to the warnings
 * of the same subject. The one choice made in code is GetBandwidthFirst, which picks between two
 * wordings by band.
 */
#pragma once

#include <string_view>

// What the dialog's handlers say to the user: warning texts with their captions, and the
// log lines they write themselves.
namespace tolvane::texts {

// A printf-style pattern with one int: 3 gives "com 3".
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
// Carries its own line breaks at both ends, so it stands apart from the log text around it.
inline constexpr std::string_view kUnsupportedOnCompactLine = "\r\nUnsupport for Q71!\r\n";

inline constexpr std::string_view kBaudrateConfig = "Baudrate Config";

inline constexpr std::string_view kChannelConfig = "Channel Config";
inline constexpr std::string_view kInvalidBandwidth = "Invalid bandwidth!!!";

inline constexpr std::string_view kSetEncryptionCode = "Set Encryption Code";
// The limits are written into the text and not taken from a constant, so they have to be kept in
// step by hand.
inline constexpr std::string_view kInvalidEncryptionCode =
    "Invalid encryption code (100000 ~ 999999)!";
inline constexpr std::string_view kChooseEncryptionModeLine =
    "\r\nPlease setting encryption mode first!!!\r\n";

inline constexpr std::string_view kSettingFixedFrequency = "Setting Fixed Frequency";
inline constexpr std::string_view kChooseHoppingMode = "Please setting hopping mode first!";
inline constexpr std::string_view kChooseFixedFrequency = "Please setting fixed frequency first!";
inline constexpr std::string_view kGetFrequencyFirst = "Please get frequency first!";
// This text and the next differ only in their exclamation marks.
inline constexpr std::string_view kGetBandwidthFirstLowBands = "Please get bandwidth first!!!";
inline constexpr std::string_view kGetBandwidthFirstBand3 = "Please get bandwidth first!";

inline constexpr std::string_view kSetWorkingMode = "Set Working Mode";
inline constexpr std::string_view kChooseWorkingMode = "Please setting working mode first!";

// The bandwidth warning of the fixed-frequency list for a learnt band: band 3 says it once.
constexpr std::string_view GetBandwidthFirst(int band) {
  // Every value other than 3, even one that is no band at all, gets the text with three
  // exclamation marks.
  return band == 3 ? kGetBandwidthFirstBand3 : kGetBandwidthFirstLowBands;
}

}  // namespace tolvane::texts
