#pragma once

#include <string_view>

// The program's commands by name, as typed and as every message and document names them.
namespace tolvane::cli {

inline constexpr std::string_view kPortsCommand = "ports";
inline constexpr std::string_view kDetectCommand = "detect";
inline constexpr std::string_view kReadCommand = "read";
inline constexpr std::string_view kSaveCommand = "save";
inline constexpr std::string_view kSetCommand = "set";
inline constexpr std::string_view kApplyCommand = "apply";
inline constexpr std::string_view kVerifyCommand = "verify";

}  // namespace tolvane::cli
