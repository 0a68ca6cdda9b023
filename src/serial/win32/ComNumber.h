#pragma once

#include <string_view>

namespace tolvane::win32 {

// The number of a COM port's name as the system's registry writes it ("COM5" gives 5; any
// case), or 0 when the text is no such name or the number is outside 1..kMaxComNumber,
// which this program cannot address.
int ComNumberFromName(std::string_view name);

}  // namespace tolvane::win32
