#pragma once

#include <span>
#include <string_view>

// Small readers for the module's answers, which are judged as text by the tokens they contain.
namespace tolvane {

// Index of the first of `tokens`, tested in order, that occurs anywhere in `text`; -1 when
// none does.
int FirstTokenIndex(std::string_view text, std::span<const std::string_view> tokens);

// The first line of `text`, leading line breaks skipped.
std::string_view FirstLine(std::string_view text);

// Whether `bytes` stop inside a line: the last is neither CR nor LF. A module ends every answer
// with a line break, so such bytes are an answer still arriving. No bytes end no line.
bool EndsInsideLine(std::string_view bytes);

// Whether `bytes` are CRs and LFs alone (or none at all): no line has begun.
bool OnlyLineBreaks(std::string_view bytes);

// Index of `value` in `values`; -1 when absent.
int IndexOf(std::span<const int> values, int value);

}  // namespace tolvane
