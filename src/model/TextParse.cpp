/*
 * Reads numbers and compares text byte by byte, with the same result in every locale. Nothing is
 * allocated or kept: UpToNul returns a view into the caller's text, which must outlive it.
 */
#include "TextParse.h"

#include <climits>

namespace tolvane {

namespace {
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The C library's tolower depends on the locale; the dialog's texts are compared the same way
// everywhere.
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

int ParseDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    // Only one sign is skipped, so "+-5" stops at the second and gives 0.
    ++i;
  }
  long long value = 0;
  // One past INT_MAX is the magnitude of INT_MIN, so one limit serves both signs: with a 32-bit
  // int, "-2147483648" gives INT_MIN and "2147483648" saturates to INT_MAX.
  constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kLimit) value = kLimit;  // keeps the product far from overflow
  }
  if (negative) return value >= kLimit ? INT_MIN : static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

bool BeginsWithIgnoringCase(std::string_view item, std::string_view prefix) {
  // The size test also keeps item[i] below within bounds.
  if (prefix.empty() || prefix.size() > item.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiLower(item[i]) != AsciiLower(prefix[i])) return false;
  }
  return true;
}

std::string_view UpToNul(std::string_view text) {
  const size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

}  // namespace tolvane
