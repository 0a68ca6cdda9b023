/*
 * Turns a port word into a COM number by dropping an optional prefix and accepting only digits
 * within range.
 */
#include "cli/PortSurvey.h"

#include <cctype>

namespace tolvane::cli {

int ParseComNumber(const std::string& text) {
  size_t at = 0;
  if (text.size() >= 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'c' &&
      std::tolower(static_cast<unsigned char>(text[1])) == 'o' &&
      std::tolower(static_cast<unsigned char>(text[2])) == 'm') {
    at = 3;
    if (at < text.size() && text[at] == ' ') ++at;
  }
  // The limit of four digits keeps the sum far from overflow: "com12345" gives 0 before any digit
  // is read.
  if (at >= text.size() || text.size() - at > 4) return 0;
  int number = 0;
  for (size_t i = at; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    number = number * 10 + (text[i] - '0');
  }
  return number >= 1 && number <= kMaxComNumber ? number : 0;
}

}  // namespace tolvane::cli
