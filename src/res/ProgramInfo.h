#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// The copyright line every program and package shows, as LICENSE has it.
inline constexpr std::string_view kCopyrightLine = "Copyright (c) 2026 Tolvane developers";

// What a program's --version prints: its name and version on the first line (what scripts
// read), then the copyright and the licence. Ends with a newline.
std::string VersionText(std::string_view program);

}  // namespace tolvane
