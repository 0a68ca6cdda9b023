#pragma once

#include <string>
#include <string_view>

// Windows takes and gives text as UTF-16; the program keeps UTF-8. The one conversion every
// part built for Windows uses.
namespace tolvane::win32 {

std::wstring Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::wstring_view utf16);

}  // namespace tolvane::win32
