#include "win32ui/WideText.h"

#include "serial/win32/Utf16.h"
#include "win32ui/Win32Api.h"

namespace tolvane::win32 {

std::wstring WideFromBytes(std::string_view bytes) {
  std::wstring wide;
  wide.reserve(bytes.size());
  for (const char c : bytes) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return wide;
}

// Characters beyond one byte cannot come from the program's own texts; a user may paste
// them, and they read as '?'.
std::string BytesFromWide(std::wstring_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (const wchar_t c : text) bytes.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
  return bytes;
}

std::wstring WideFromUtf8(std::string_view text) {
  return Utf16FromUtf8(text);
}

}  // namespace tolvane::win32
