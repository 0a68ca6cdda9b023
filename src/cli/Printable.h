#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The module's text is whatever bytes came down the line: line noise ahead of an answer can
// put bytes into it that are no UTF-8 and no printable text. These make such text safe to show.
namespace tolvane::cli {

// For text output: valid UTF-8 is kept; control bytes and bytes that are no part of valid
// UTF-8 become "\xHH" (upper-case hex), and a backslash becomes "\\", so nothing is lost.
std::string Printable(std::string_view bytes);

// Valid UTF-8 always: each byte that is no part of a valid sequence becomes U+FFFD.
std::string ValidUtf8(std::string_view bytes);

// A JSON document as text, indented by two, always valid: invalid UTF-8 in its strings is
// replaced by U+FFFD.
std::string JsonText(const nlohmann::ordered_json& document);

}  // namespace tolvane::cli
