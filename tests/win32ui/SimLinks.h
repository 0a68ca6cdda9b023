#pragma once

#include <string>

// The COM ports scripts/test-win32.sh links in the Wine prefix before it runs these tests,
// told through the environment (WinePrefixLinks.h reads them). Every simulator runs at
// TOLVANE_WIN32_SIM_BAUD.
//   TOLVANE_WIN32_SIM_COM      a module with power 3, band 3, 10 MHz, code 246810, fixed on
//                              24215, repeater "Repeater"
//   TOLVANE_WIN32_SILENT_COM   a module that never answers
//   TOLVANE_WIN32_BOOTING_COM  a module still booting
//   TOLVANE_WIN32_NOBAND_COM   fixed on a channel, its band answer garbled
//   TOLVANE_WIN32_SPARE_COM    a module with the default settings, left mid-request by a test
//   TOLVANE_WIN32_SETTABLE_COM a module with the default settings, changed by the Set test
//   TOLVANE_WIN32_LATE_COM     linked to TOLVANE_WIN32_LATE_FILE, which does not exist yet
//   TOLVANE_WIN32_FILE_COM     a plain file: it opens, but takes no serial settings
// and one port for each module of the shared dialog cases, named by tests/cases/DialogCases.cpp.
namespace tolvane::win32::test {

struct SimLinks {
  int simCom = 0;
  int simBaud = 0;
  int silentCom = 0;
  int bootingCom = 0;
  int noBandCom = 0;
  int spareCom = 0;
  int settableCom = 0;
  int lateCom = 0;
  std::string lateFile;
  int fileCom = 0;

  // Fails the calling test, naming the variable, when one is missing.
  static SimLinks FromEnvironment();
};

}  // namespace tolvane::win32::test
