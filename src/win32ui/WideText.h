#pragma once

#include <string>
#include <string_view>

// The dialog's texts are 8-bit, one byte per character; Win32 controls hold UTF-16. Each byte
// maps to the code point of the same value, so every text comes back exactly as it went in.
namespace tolvane::win32 {

std::wstring WideFromBytes(std::string_view bytes);
std::string BytesFromWide(std::wstring_view text);
// The dialog font's name is the one UTF-8 text.
std::wstring WideFromUtf8(std::string_view text);

}  // namespace tolvane::win32
