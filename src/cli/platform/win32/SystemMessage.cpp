/*
 * Fetches Windows' own text for an error code as UTF-8, trims its end and falls back to the
 * number.
 */
#include "cli/platform/win32/SystemMessage.h"

#include <windows.h>

#include "serial/win32/Utf16.h"

namespace tolvane::cli::win32 {

std::string SystemMessage(unsigned long code) {
  wchar_t* text = nullptr;
  // The system allocates the buffer and stores its address in `text`, hence the cast; LocalFree
  // releases it and accepts the null a failure leaves.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length == 0 ? std::string() : tolvane::win32::Utf8FromUtf16({text, length});
  LocalFree(text);
  // One line, as strerror gives it: no line end, no full stop.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == '.' || message.back() == ' ')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(code) : message;
}

}  // namespace tolvane::cli::win32
