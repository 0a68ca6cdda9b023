#pragma once

#include <string>

namespace tolvane::cli {

// Whether `a` and `b` name the same file: one existing file reached by both (through links
// or not), or, where either is not there yet, the same place once both are written.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace tolvane::cli
