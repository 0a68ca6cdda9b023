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

// Index of `value` in `values`; -1 when absent.
int IndexOf(std::span<const int> values, int value);

}  // namespace tolvane
