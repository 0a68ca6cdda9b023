/*
 * Breaks text at spaces to fit a width. WrapText splits at the existing line breaks and hands each
 * line to WrapLine, which places word after word, so an empty line comes through as an empty line.
 */
#include "cli/text/WrapText.h"

namespace tolvane::cli {
namespace {

std::string WrapLine(std::string_view line, size_t width) {
  std::string wrapped;
  size_t lineLength = 0;
  size_t start = 0;
  while (start < line.size()) {
    const size_t space = line.find(' ', start);
    const size_t end = space == std::string_view::npos ? line.size() : space;
    const std::string_view word = line.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;  // runs of spaces become one
    // The 1 is the space before the word. With nothing on the line yet no break is made, so an
    // overlong word adds no empty line ahead of itself.
    if (lineLength > 0 && lineLength + 1 + word.size() > width) {
      wrapped += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      wrapped += ' ';
      ++lineLength;
    }
    wrapped += word;
    lineLength += word.size();
  }
  return wrapped;
}

}  // namespace

std::string WrapText(std::string_view text, size_t width) {
  std::string wrapped;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    // On the last line `end` is npos, and substr cuts the huge count down to what is left.
    wrapped += WrapLine(text.substr(start, end - start), width);
    if (end == std::string_view::npos) return wrapped;
    wrapped += '\n';
    start = end + 1;
  }
}

}  // namespace tolvane::cli
