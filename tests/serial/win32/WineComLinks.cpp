#include "WineComLinks.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

namespace tolvane::test {

namespace {

int NumberFromEnvironment(const char* name) {
  const char* text = std::getenv(name);
  if (!text || !*text) {
    ADD_FAILURE() << name << " is not set; run these tests through scripts/test-win32.sh";
    return 0;
  }
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value <= 0 || value > 1000000) {
    ADD_FAILURE() << name << " is not a positive number: \"" << text << "\"";
    return 0;
  }
  return static_cast<int>(value);
}

}  // namespace

WineComLinks WineComLinks::FromEnvironment() {
  WineComLinks links;
  links.simCom = NumberFromEnvironment("TOLVANE_WIN32_SIM_COM");
  links.simBaud = NumberFromEnvironment("TOLVANE_WIN32_SIM_BAUD");
  links.fileCom = NumberFromEnvironment("TOLVANE_WIN32_FILE_COM");
  links.danglingCom = NumberFromEnvironment("TOLVANE_WIN32_DANGLING_COM");
  links.unlinkedCom = NumberFromEnvironment("TOLVANE_WIN32_UNLINKED_COM");
  return links;
}

bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace tolvane::test
