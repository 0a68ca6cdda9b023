#pragma once

#include <string_view>

// Every line the engine writes to the log. Each carries its own line breaks; several differ
// from a similar line on purpose (the answer and the silence forms of one failure).
namespace tolvane::log_lines {

// Configuration handshake.
inline constexpr std::string_view kInvalidRequest = "-----Invalid cfg type------\r\n";
inline constexpr std::string_view kBooting = "Device is booting, Please wait!\r\n";
inline constexpr std::string_view kChainFailed = "Getting Parameters Failed!\r\n";
inline constexpr std::string_view kError = "Error!\r\n";

// Answers to set commands.
inline constexpr std::string_view kSetPowerDone = "\r\nSet Power Done!\r\n";
inline constexpr std::string_view kSetPowerFailed = "\r\nSet Power Failed!\r\n";
inline constexpr std::string_view kSetBandDone = "\r\nSet Frequency Done!\r\n";
inline constexpr std::string_view kSetBandFailed = "\r\nSet Frequency Failed!\r\n";
inline constexpr std::string_view kSetUartBaudDone = "\r\nSet Baudrate Done!\r\n";
inline constexpr std::string_view kSetUartBaudFailed = "\r\nSet Baudrate Failed!\r\n";
inline constexpr std::string_view kSetKeyDone = "\r\nSet Encryption Done!\r\n";
inline constexpr std::string_view kSetKeyFailed = "\r\nSet Encryption Failed!\r\n";
inline constexpr std::string_view kSetBandwidthDone = "\r\nSet Bandwidth Done\r\n";
inline constexpr std::string_view kSetBandwidthFailed = "\r\nSet Bandwidth Failed!\r\n";
inline constexpr std::string_view kSetHoppingDone = "\r\nSetting Fixed-Frequency Done\r\n";
inline constexpr std::string_view kSetHoppingFailed = "\r\nSetting Fixed-Frequency Failed\r\n";
inline constexpr std::string_view kSetWorkModeNotAirUnit =
    "\r\nSet Working Mode ERROR: Only For Air Unit!\r\n";
inline constexpr std::string_view kSetWorkModeUnsupported =
    "\r\nSet Working Mode ERROR: Only For Tolvane Air Unit!\r\n";
inline constexpr std::string_view kSetWorkModeDone = "\r\nSetting Working Mode Done\r\n";
inline constexpr std::string_view kSetWorkModeFailed = "\r\nSetting Working Mode Failed\r\n";

// Answers to get commands. The version line is logged formatted by "%s\r\n", so it ends with
// two line breaks.
inline constexpr std::string_view kGetVersionDone = "\r\nGet Version Done!\r\n";
inline constexpr std::string_view kGetPowerDone = "\r\nGet Power Done!\r\n";
inline constexpr std::string_view kGetPowerFailed = "\r\nGet Power Failed\r\n";
inline constexpr std::string_view kGetBandDone = "\r\nGet Frequency Done!\r\n";
inline constexpr std::string_view kGetBandFailed = "\r\nGet Frequency Failed!\r\n";
inline constexpr std::string_view kGetUartBaudDone = "\r\nGet Baudrate Done!\r\n";
inline constexpr std::string_view kGetUartBaudFailed = "\r\nGet Baudrate Failed!\r\n";
inline constexpr std::string_view kGetKeyStateDone = "\r\nGet Encryption State Done!\r\n";
inline constexpr std::string_view kGetKeyCodeDone = "\r\nGet Encryption Code Done!\r\n";
inline constexpr std::string_view kGetKeyCodeFailed = "\r\nGet Encryption Code Failed!\r\n";
inline constexpr std::string_view kGetBandwidthDone = "\r\nGet Bandwidth Done!\r\n";
inline constexpr std::string_view kGetBandwidthFailed = "Get Bandwidth Failed!\r\n";
inline constexpr std::string_view kGetHoppingDone = "\r\nGet Hopping Mode Done!\r\n";
inline constexpr std::string_view kGetFixedFreqDone = "\r\nGet Fixed Frequency Done!\r\n";
// Followed by the reported value in decimal and kGetFixedFreqValueEnd.
inline constexpr std::string_view kGetFixedFreqValueStart = "\r\nGet Fixed Frequency Done:";
inline constexpr std::string_view kGetFixedFreqValueEnd = "!\r\n";
inline constexpr std::string_view kGetFixedFreqNoToken = "\r\nGet Fixed Frequency Failed!\r\n";
inline constexpr std::string_view kGetFixedFreqBadMode = "Get Fixed Frequency Failed!\r\n";
inline constexpr std::string_view kGetWorkModeNotAirUnit =
    "\r\nGet Working Mode ERROR: Only For Air Unit!\r\n";
inline constexpr std::string_view kGetWorkModeUnsupported =
    "\r\nGet Working Mode ERROR: Only For Tolvane Air Unit!\r\n";
inline constexpr std::string_view kGetWorkModeDone = "\r\nGet Working Mode Done!\r\n";
inline constexpr std::string_view kGetWorkModeFailed = "\r\nGet Working Mode Failed!\r\n";

// Silence.
inline constexpr std::string_view kSilentConfigChain = "\r\nGetting Parameters Failed!\r\n";
inline constexpr std::string_view kSilentConfig = "\r\nError!\r\n";
inline constexpr std::string_view kSilentSetKey = "\r\nSet Encryption Code Failed!\r\n";
inline constexpr std::string_view kSilentSetHopping = "\r\nSet Fixed Frequency Failed!\r\n";
inline constexpr std::string_view kSilentSetWorkMode = "\r\nSet Working Mode Failed!\r\n";
inline constexpr std::string_view kSilentGetVersion = "\r\nGet VERSION Failed!\r\n";
inline constexpr std::string_view kSilentGetPower = "\r\nGet Power Failed!\r\n";
inline constexpr std::string_view kSilentGetBand = "\r\nGet Frequency Failed.\r\n";
inline constexpr std::string_view kSilentGetUartBaud = "\r\nGet Baudrate Failed\r\n";
inline constexpr std::string_view kSilentGetKey = "\r\nGet Encryption Code Failed\r\n";
inline constexpr std::string_view kSilentGetBandwidth = "\r\nGet Bandwidth Failed\r\n";
inline constexpr std::string_view kSilentGetHopping = "\r\nGet Fixed Frequency Failed\r\n";
inline constexpr std::string_view kSilentGetWorkMode = "\r\nGet Working Mode Failed\r\n";

}  // namespace tolvane::log_lines
