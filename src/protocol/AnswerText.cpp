/*
 * Finds tokens, lines and numbers by scanning from the front, with -1 or an empty view for no
 * match. FirstLine returns part of the caller's buffer, not a copy.
 */
#include "protocol/AnswerText.h"

#include "model/TextParse.h"

namespace tolvane {

int FirstTokenIndex(std::string_view text, std::span<const std::string_view> tokens) {
  // The order of the tokens decides, not their place in the text: with kPowerTokens, "3,1" gives
  // 0.
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (Contains(text, tokens[i])) return static_cast<int>(i);
  }
  return -1;
}

std::string_view FirstLine(std::string_view text) {
  const size_t begin = text.find_first_not_of("\r\n");
  if (begin == std::string_view::npos) return {};
  const size_t end = text.find_first_of("\r\n", begin);
  // For "\r\nabc\r\n", begin is 2 and end 5, so three characters remain.
  return text.substr(begin, end == std::string_view::npos ? end : end - begin);
}

bool EndsInsideLine(std::string_view bytes) {
  return !bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n';
}

bool OnlyLineBreaks(std::string_view bytes) {
  return bytes.find_first_not_of("\r\n") == std::string_view::npos;
}

int IndexOf(std::span<const int> values, int value) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] == value) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tolvane
