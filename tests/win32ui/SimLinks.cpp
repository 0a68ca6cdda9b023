#include "SimLinks.h"

#include "EnvironmentValues.h"

namespace tolvane::win32::test {

using tolvane::testing::NumberFromEnvironment;
using tolvane::testing::TextFromEnvironment;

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
  links.lateFile = TextFromEnvironment("TOLVANE_WIN32_LATE_FILE");
  return links;
}

}  // namespace tolvane::win32::test
