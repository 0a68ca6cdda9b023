#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The log a run of Reads leaves: the lines one Read of a standard module logs, in order, over
// and over. The log refresh figures of both dialogs fill their log windows with it.
namespace tolvane::bench {

// Line `index` of that log (it repeats every Read).
std::string_view ReadLogLine(size_t index);

// A log of at least `bytes` bytes made of whole lines.
std::string ReadLogOf(size_t bytes);

}  // namespace tolvane::bench
