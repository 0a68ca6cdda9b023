/*
 * Collects the linked ports and the simulator's rate; a bad value becomes 0 and reading goes on,
 * so one call reports every bad variable.
 */
#include "WineComLinks.h"

#include "WinePrefixLinks.h"

namespace tolvane::test {

using tolvane::testing::LinkedCom;

WineComLinks WineComLinks::FromEnvironment() {
  WineComLinks links;
  links.simCom = LinkedCom("SIM");
  links.simBaud = tolvane::testing::SimulatorBaud();
  links.fileCom = LinkedCom("FILE");
  links.danglingCom = LinkedCom("DANGLING");
  links.unlinkedCom = LinkedCom("UNLINKED");
  return links;
}

}  // namespace tolvane::test
