#include "WineComLinks.h"

#include <windows.h>

#include "EnvironmentValues.h"

namespace tolvane::test {

using tolvane::testing::NumberFromEnvironment;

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
