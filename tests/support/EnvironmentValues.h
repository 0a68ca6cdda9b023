#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Values a test script hands the Windows tests through the environment (see
// scripts/test-win32.sh). A missing or malformed one fails the calling test, naming it.
namespace tolvane::testing {

inline std::string TextFromEnvironment(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') {
    ADD_FAILURE() << name << " is not set; run these tests through scripts/test-win32.sh";
    return {};
  }
  return text;
}

// A positive number; 0 after a failure.
inline int NumberFromEnvironment(const char* name) {
  const std::string text = TextFromEnvironment(name);
  if (text.empty()) return 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value <= 0 || value > 1000000) {
    ADD_FAILURE() << name << " is not a positive number: \"" << text << "\"";
    return 0;
  }
  return static_cast<int>(value);
}

}  // namespace tolvane::testing
