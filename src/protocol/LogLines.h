#pragma once

#include <string_view>

// The lines the engine logs beside each request's own done, failed and silence lines, which
// are in the request table (RequestTable.cpp). Each carries its own line breaks; several
// differ from a similar line on purpose.
namespace tolvane::log_lines {

// Configuration handshake.
inline constexpr std::string_view kInvalidRequest = "-----Invalid cfg type------\r\n";
inline constexpr std::string_view kBooting = "Device is booting, Please wait!\r\n";
inline constexpr std::string_view kChainFailed = "Getting Parameters Failed!\r\n";
inline constexpr std::string_view kError = "Error!\r\n";

// Silence while waiting for the answer to "+++".
inline constexpr std::string_view kSilentConfigChain = "\r\nGetting Parameters Failed!\r\n";
inline constexpr std::string_view kSilentConfig = "\r\nError!\r\n";

// A unit without working modes, in answer to the working-mode set and get.
inline constexpr std::string_view kSetWorkModeNotAirUnit =
    "\r\nSet Working Mode ERROR: Only For Air Unit!\r\n";
inline constexpr std::string_view kSetWorkModeUnsupported =
    "\r\nSet Working Mode ERROR: Only For Tolvane Air Unit!\r\n";
inline constexpr std::string_view kGetWorkModeNotAirUnit =
    "\r\nGet Working Mode ERROR: Only For Air Unit!\r\n";
inline constexpr std::string_view kGetWorkModeUnsupported =
    "\r\nGet Working Mode ERROR: Only For Tolvane Air Unit!\r\n";

// The key read: encryption off (the code line is the request's own).
inline constexpr std::string_view kGetKeyStateDone = "\r\nGet Encryption State Done!\r\n";

// The hopping read: hopping, an unknown mode, and a fixed channel outside the plan (the
// reported value in decimal between start and end).
inline constexpr std::string_view kGetHoppingDone = "\r\nGet Hopping Mode Done!\r\n";
inline constexpr std::string_view kGetFixedFreqBadMode = "Get Fixed Frequency Failed!\r\n";
inline constexpr std::string_view kGetFixedFreqValueStart = "\r\nGet Fixed Frequency Done:";
inline constexpr std::string_view kGetFixedFreqValueEnd = "!\r\n";

}  // namespace tolvane::log_lines
