#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::cli {

// The word of `words` that `typed` most likely misspells: the nearest by edits (a letter
// left out, added, changed or two swapped), ignoring case, and at most two edits away and
// fewer than the typed word's length; empty when none is that near.
std::string NearestWord(std::string_view typed, const std::vector<std::string>& words);

}  // namespace tolvane::cli
