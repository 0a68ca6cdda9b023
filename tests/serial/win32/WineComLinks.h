#pragma once

// The COM ports scripts/test-win32.sh sets up in the Wine prefix before it runs these tests,
// told through the environment (WinePrefixLinks.h reads them):
//   TOLVANE_WIN32_SIM_COM       linked to the module simulator's pseudo-terminal
//   TOLVANE_WIN32_SIM_BAUD      the simulator's UART rate (its power setting is the default, 2)
//   TOLVANE_WIN32_FILE_COM      linked to a plain file: it opens, but is no serial device
//   TOLVANE_WIN32_DANGLING_COM  linked to a path that does not exist
//   TOLVANE_WIN32_UNLINKED_COM  not linked at all
// COM2049, one past the last number probed, is linked to a plain file as well.
namespace tolvane::test {

struct WineComLinks {
  int simCom = 0;
  int simBaud = 0;
  int fileCom = 0;
  int danglingCom = 0;
  int unlinkedCom = 0;

  // Fails the calling test, naming the variable, when one is missing or not a number.
  static WineComLinks FromEnvironment();
};

}  // namespace tolvane::test
