#pragma once

#include <string>
#include <string_view>

namespace tolvane::cli {

// `text` with each of its lines broken at spaces so that none is longer than `width`
// characters (a word longer than that stands alone on its line); its own line breaks stay.
std::string WrapText(std::string_view text, size_t width);

}  // namespace tolvane::cli
