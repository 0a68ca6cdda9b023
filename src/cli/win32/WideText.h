#pragma once

#include <string>
#include <string_view>

// Windows takes paths and console text as UTF-16; the program keeps UTF-8.
namespace tolvane::cli::win32 {

std::wstring Widened(std::string_view utf8);
std::string Narrowed(std::wstring_view wide);

// The system's one-line text for error `code` ("Access is denied"), or "error <code>".
std::string SystemMessage(unsigned long code);

}  // namespace tolvane::cli::win32
