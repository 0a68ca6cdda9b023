#pragma once

#include <string>
#include <string_view>

namespace tolvane::cli {

// `text` between double quotes. Built by appending: GCC 12 at -O3 misreads `"\"" + string`
// as an overlapping copy (-Wrestrict, GCC bug 105329).
inline std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

}  // namespace tolvane::cli
