/*
 * Locks and unlocks the working-mode controls from one shared list, so an unlock enables each
 * control that the list's lock-out disabled.
 */
#include "protocol/WorkModeControls.h"

#include <array>

#include "model/ControlIds.h"
#include "protocol/OptionPairs.h"

namespace tolvane {

namespace {
// IDC_MODE is left out on purpose of the unlock: ApplyPair with Neither disables it, and only the
// On choice enables it again.
constexpr std::array<int, 6> kLockedWithModeList{IDC_P2P,        IDC_REPEATER, IDC_WORK_MODE_GROUP,
                                                 IDC_MODE_LABEL, IDC_SET_MODE, IDC_GET_MODE};
}  // namespace

void LockOutWorkModeControls(DialogOps& dialog) {
  dialog.SetCurSel(IDC_MODE, -1);
  ApplyPair(dialog, kWorkModePair, PairChoice::Neither);
  for (int id : kLockedWithModeList) dialog.EnableWindow(id, false);
}

void EnableWorkModeControls(DialogOps& dialog) {
  for (int id : kLockedWithModeList) dialog.EnableWindow(id, true);
}

}  // namespace tolvane
