#pragma once

#include <string>
#include <string_view>

// The module's text is whatever bytes came down the line (line noise ahead of an answer can
// put bytes into it that are no UTF-8 and no printable text), and file names and link targets
// may hold anything too. These make such text safe to show.
namespace tolvane::cli {

// For text output: valid UTF-8 is kept; control bytes and bytes that are no part of valid
// UTF-8 become "\xHH" (upper-case hex), and a backslash becomes "\\", so nothing is lost.
std::string Printable(std::string_view bytes);

// Valid UTF-8 always: each byte that is no part of a valid sequence becomes U+FFFD.
std::string ValidUtf8(std::string_view bytes);

}  // namespace tolvane::cli
