/*
 * Turns a COM number into a device path and opens such a path for synchronous, unshared use.
 */
#include "serial/win32/ComOpen.h"

#include <cstdio>

namespace tolvane::win32 {

namespace {

std::string ComName(const char* format, int number) {
  // Fits any int: 7 characters of prefix, at most 11 of number, then the NUL.
  char name[32];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

}  // namespace

std::string ComProbeName(int number) {
  return ComName("\\\\?\\COM%d", number);
}
std::string ComOpenName(int number) {
  return ComName("\\\\.\\COM%d", number);
}

HANDLE OpenComExclusive(const std::string& name) {
  return CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                     nullptr);
}

}  // namespace tolvane::win32
