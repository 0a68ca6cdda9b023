#pragma once

#include <string_view>

namespace tolvane::cli {

// What every message begins with and every suggestion of a command names.
inline constexpr std::string_view kProgramName = "tolvane-config";

}  // namespace tolvane::cli
