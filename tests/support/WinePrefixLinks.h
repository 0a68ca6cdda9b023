#pragma once

#include <windows.h>

#include <string>

#include "EnvironmentValues.h"

// What a test script set up in the Wine prefix before it ran the Windows tests, told through
// the environment (see scripts/test-win32.sh): each COM port it linked as
// TOLVANE_WIN32_<ROLE>_COM, a file it names as TOLVANE_WIN32_<ROLE>_FILE, and the one rate every
// module simulator it starts runs at as TOLVANE_WIN32_SIM_BAUD. A missing or malformed value
// fails the calling test, naming it.
namespace tolvane::testing {

inline int LinkedCom(const std::string& role) {
  return NumberFromEnvironment(("TOLVANE_WIN32_" + role + "_COM").c_str());
}

inline std::string LinkedFile(const std::string& role) {
  return TextFromEnvironment(("TOLVANE_WIN32_" + role + "_FILE").c_str());
}

inline int SimulatorBaud() {
  return NumberFromEnvironment("TOLVANE_WIN32_SIM_BAUD");
}

// True under Wine, whose emulation of COM ports differs from Windows in known ways.
inline bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace tolvane::testing
