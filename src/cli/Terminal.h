#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// Standard output and error as a person watching them sees them.
namespace tolvane::cli {

// Whether standard error goes to a terminal (a console on Windows), not a file or a pipe.
bool StandardErrorIsTerminal();

// Written to standard error: back to the start of the line with the `shown` characters
// written there since blanked.
std::string LineEraser(size_t shown);

// Writes UTF-8 `text` to `stream`, standard output or error. On a Windows console it goes as
// UTF-16, which no code page garbles; everywhere else the bytes go as they are.
void WriteText(std::FILE* stream, std::string_view text);

}  // namespace tolvane::cli
