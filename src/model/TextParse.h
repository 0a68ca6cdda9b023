#pragma once

#include <string_view>

namespace tolvane {

// Decimal integer at the start of `text` as the C library reads one: leading blanks and one
// sign are accepted, reading stops at the first non-digit, no digits give 0. Values that do
// not fit an int saturate instead of overflowing.
int ParseDecimal(std::string_view text);

// `text` up to its first NUL byte: answers are judged as C text.
std::string_view UpToNul(std::string_view text);

// Whether `item` begins with `prefix`, ASCII letters compared without case. An empty prefix begins
// no item, so a list selection by an empty text selects nothing.
bool BeginsWithIgnoringCase(std::string_view item, std::string_view prefix);

inline bool Contains(std::string_view text, std::string_view token) {
  return text.find(token) != std::string_view::npos;
}

}  // namespace tolvane
