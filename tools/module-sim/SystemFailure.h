#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace tolvane {

// "what: the system's reason", for a call that just failed and set errno.
inline std::string SystemFailure(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

}  // namespace tolvane
