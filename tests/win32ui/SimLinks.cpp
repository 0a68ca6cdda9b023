/*
 * Collects the COM port numbers, the simulators' baud rate and one file path that the tests run
 * against, looking each up by a short key such as "SIM" and returning them together in one struct.
 */
#include "SimLinks.h"

#include "WinePrefixLinks.h"

namespace tolvane::win32::test {

using tolvane::testing::LinkedCom;

SimLinks SimLinks::FromEnvironment() {
  SimLinks links;
  links.simCom = LinkedCom("SIM");
  links.simBaud = tolvane::testing::SimulatorBaud();
  links.silentCom = LinkedCom("SILENT");
  links.bootingCom = LinkedCom("BOOTING");
  links.noBandCom = LinkedCom("NOBAND");
  links.spareCom = LinkedCom("SPARE");
  links.settableCom = LinkedCom("SETTABLE");
  links.lateCom = LinkedCom("LATE");
  links.lateFile = tolvane::testing::LinkedFile("LATE");
  links.fileCom = LinkedCom("FILE");
  return links;
}

}  // namespace tolvane::win32::test
