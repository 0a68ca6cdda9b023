#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace tolvane::testing {

// All the bytes of the file at `path`, as they are (no line-end translation); empty when it
// cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tolvane::testing
