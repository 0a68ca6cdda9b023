#include "protocol/AnswerText.h"

#include "model/TextParse.h"

namespace tolvane {

int FirstTokenIndex(std::string_view text, std::span<const std::string_view> tokens) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (Contains(text, tokens[i])) return static_cast<int>(i);
  }
  return -1;
}

int IndexOf(std::span<const int> values, int value) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] == value) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tolvane
