#pragma once

#include <cstddef>
#include <string>

// Standard error as a person watching it sees it.
namespace tolvane::cli {

// Whether standard error goes to a terminal (a console on Windows), not a file or a pipe.
bool StandardErrorIsTerminal();

// Written to standard error: back to the start of the line with the `shown` characters
// written there since blanked.
std::string LineEraser(size_t shown);

}  // namespace tolvane::cli
