#include "cli/platform/ProfileSource.h"

#include <windows.h>

#include "cli/platform/win32/SystemMessage.h"
#include "serial/win32/Utf16.h"

namespace tolvane::cli {
namespace {

// Reads to the end, or one byte past `limit`. A pipe whose writer is gone ends the input.
bool ReadAll(HANDLE handle, size_t limit, std::string& text) {
  char buffer[4096];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(handle, buffer, sizeof buffer, &n, nullptr)) {
      return GetLastError() == ERROR_BROKEN_PIPE;
    }
    if (n == 0) return true;
    text.append(buffer, n);
    if (text.size() > limit) return true;
  }
}

std::string CannotRead(const std::string& name) {
  return "cannot read " + name + ": " + win32::SystemMessage(GetLastError());
}

}  // namespace

std::optional<std::string> ReadStandardInputUpTo(size_t limit, std::string& error) {
  std::string text;
  if (!ReadAll(GetStdHandle(STD_INPUT_HANDLE), limit, text)) {
    error = CannotRead("standard input");
    return std::nullopt;
  }
  return text;
}

// A directory does not open as a file at all, so it is told apart first; a device or a named
// pipe opens without waiting and is refused before anything is read from it.
std::optional<std::string> ReadRegularFileUpTo(const std::string& path, size_t limit,
                                               std::string& error) {
  const std::wstring name = tolvane::win32::Utf16FromUtf8(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    error = path + " is not a regular file";
    return std::nullopt;
  }
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = CannotRead(path);
    return std::nullopt;
  }
  std::string text;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    error = path + " is not a regular file";
  } else if (!ReadAll(file, limit, text)) {
    error = CannotRead(path);
  }
  CloseHandle(file);
  if (!error.empty()) return std::nullopt;
  return text;
}

}  // namespace tolvane::cli
