/*
 * Reads registry strings in two queries, one for type and size and one for the data, then cuts at
 * the first NUL and converts.
 */
#include "serial/win32/RegistryText.h"

#include <vector>

#include "serial/win32/Utf16.h"

namespace tolvane::win32 {

std::string Utf8FromWide(const wchar_t* text, size_t length) {
  size_t units = 0;
  while (units < length && text[units] != L'\0') ++units;
  return Utf8FromUtf16({text, units});
}

std::string RegistryString(HKEY key, const wchar_t* name) {
  DWORD type = 0;
  DWORD bytes = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return {};
  if (type != REG_SZ || bytes == 0) return {};
  // The extra unit covers an odd size: 7 bytes give 3 + 1 units, room for 8.
  std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) !=
      ERROR_SUCCESS) {
    return {};
  }
  return Utf8FromWide(text.data(), bytes / sizeof(wchar_t));
}

}  // namespace tolvane::win32
