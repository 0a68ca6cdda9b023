#include "SimLinks.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tolvane::win32::test {
namespace {

std::string FromEnvironment(const char* name) {
  const char* text = std::getenv(name);
  if (!text || !*text) {
    ADD_FAILURE() << name << " is not set; run these tests through scripts/test-win32.sh";
    return {};
  }
  return text;
}

int NumberFromEnvironment(const char* name) {
  return std::atoi(FromEnvironment(name).c_str());
}

}  // namespace

SimLinks SimLinks::FromEnvironment() {
  SimLinks links;
  links.simCom = NumberFromEnvironment("TOLVANE_WIN32_SIM_COM");
  links.simBaud = NumberFromEnvironment("TOLVANE_WIN32_SIM_BAUD");
  links.silentCom = NumberFromEnvironment("TOLVANE_WIN32_SILENT_COM");
  links.bootingCom = NumberFromEnvironment("TOLVANE_WIN32_BOOTING_COM");
  links.noBandCom = NumberFromEnvironment("TOLVANE_WIN32_NOBAND_COM");
  links.spareCom = NumberFromEnvironment("TOLVANE_WIN32_SPARE_COM");
  links.settableCom = NumberFromEnvironment("TOLVANE_WIN32_SETTABLE_COM");
  links.lateCom = NumberFromEnvironment("TOLVANE_WIN32_LATE_COM");
  links.lateFile = test::FromEnvironment("TOLVANE_WIN32_LATE_FILE");
  return links;
}

}  // namespace tolvane::win32::test
