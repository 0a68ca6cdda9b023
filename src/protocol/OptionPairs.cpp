/*
 * Turns a PairChoice into the states of a pair's three controls, one comparison per control, so
 * that Neither unchecks both buttons and disables the dependent one.
 */
#include "protocol/OptionPairs.h"

namespace tolvane {

void CheckPair(DialogOps& dialog, const OptionPair& pair, PairChoice choice) {
  dialog.SetCheck(pair.off, choice == PairChoice::Off);
  dialog.SetCheck(pair.on, choice == PairChoice::On);
}

void EnableDependent(DialogOps& dialog, const OptionPair& pair, PairChoice choice) {
  dialog.EnableWindow(pair.dependent, choice == PairChoice::On);
}

void ApplyPair(DialogOps& dialog, const OptionPair& pair, PairChoice choice) {
  CheckPair(dialog, pair, choice);
  EnableDependent(dialog, pair, choice);
}

}  // namespace tolvane
