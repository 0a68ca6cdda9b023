#pragma once

#include <string>

#include "serial/win32/Win32SerialPort.h"

// Registry and SetupAPI texts come as UTF-16; this layer hands out UTF-8.
namespace tolvane::win32 {

// `length` UTF-16 units of `text`, up to the first NUL: registry data may or may not carry
// its terminator.
std::string Utf8FromWide(const wchar_t* text, size_t length);

// The string value `name` of an open key in UTF-8; empty when it is absent or no string.
std::string RegistryString(HKEY key, const wchar_t* name);

}  // namespace tolvane::win32
