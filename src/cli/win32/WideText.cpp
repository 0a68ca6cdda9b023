/*
 * Converts between the program's UTF-8 and the UTF-16 that Windows calls take, and words system
 * error codes. SystemMessage fetches its text as UTF-16 and passes it through Narrowed.
 */
#include "cli/win32/WideText.h"

#include <windows.h>

namespace tolvane::cli::win32 {

std::wstring Widened(std::string_view utf8) {
  // The conversion call treats a size of zero as an error, so empty text is answered here;
  // Narrowed does the same.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // The first call, without a buffer, only returns the length needed. As the size is passed
  // explicitly, no terminator is counted.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Narrowed(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::string SystemMessage(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length == 0 ? std::string() : Narrowed({text, length});
  // The system allocated this buffer, so it is released here, after Narrowed has copied from it.
  // When no message was found the pointer is still null, which LocalFree accepts.
  LocalFree(text);
  // One line, as strerror gives it: no line end, no full stop.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == '.' || message.back() == ' ')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(code) : message;
}

}  // namespace tolvane::cli::win32
