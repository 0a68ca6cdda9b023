#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// Standard input, output and error as a person at a terminal meets them.
namespace tolvane::cli {

// Whether standard error goes to a terminal (a console on Windows), not a file or a pipe.
bool StandardErrorIsTerminal();
// Whether standard input comes from a terminal (a console on Windows).
bool StandardInputIsTerminal();

// The width in columns of the terminal standard output goes to; nothing when it goes to a
// file or a pipe.
std::optional<size_t> OutputTerminalColumns();

// Written to standard error: back to the start of the line with the `shown` characters
// written there since blanked.
std::string LineEraser(size_t shown);

// Writes UTF-8 `text` to `stream`, standard output or error. On a Windows console it goes as
// UTF-16, which no code page garbles; everywhere else the bytes go as they are.
void WriteText(std::FILE* stream, std::string_view text);

// Shows `prompt` on standard error and reads one line typed at the terminal on standard
// input without showing it (echo off until the line ends, and back on whatever happens).
// Nothing, with `error` set, when no line comes: the input ended, or a stop signal came.
std::optional<std::string> ReadHiddenLine(std::string_view prompt, std::string& error);

}  // namespace tolvane::cli
