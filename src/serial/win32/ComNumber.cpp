/*
 * Parses a COM port name strictly into its number, giving 0 at the first thing that does not fit.
 */
#include "serial/win32/ComNumber.h"

#include "serial/SerialPort.h"

namespace tolvane::win32 {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

int ComNumberFromName(std::string_view name) {
  constexpr std::string_view kPrefix = "COM";
  // The name must be longer than the prefix, so that digits.front() below has a character to read.
  if (name.size() <= kPrefix.size()) return 0;
  for (size_t i = 0; i < kPrefix.size(); ++i) {
    if (Upper(name[i]) != kPrefix[i]) return 0;
  }
  const std::string_view digits = name.substr(kPrefix.size());
  // "COM05" names no port; a long run of digits would only overflow.
  if (digits.front() == '0' || digits.size() > 4) return 0;
  int number = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) return 0;
    // For "COM12" the number goes from 1 to 1 * 10 + 2 = 12.
    number = number * 10 + (c - '0');
  }
  return number <= kMaxComNumber ? number : 0;
}

}  // namespace tolvane::win32
