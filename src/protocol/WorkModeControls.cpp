#include "protocol/WorkModeControls.h"

#include <array>

#include "model/ControlIds.h"

namespace tolvane {

namespace {
constexpr std::array<int, 6> kLockedWithModeList{IDC_P2P,        IDC_REPEATER, IDC_WORK_MODE_GROUP,
                                                 IDC_MODE_LABEL, IDC_SET_MODE, IDC_GET_MODE};
}  // namespace

void LockOutWorkModeControls(DialogOps& dialog) {
  dialog.SetCurSel(IDC_MODE, -1);
  dialog.SetCheck(IDC_P2P, false);
  dialog.SetCheck(IDC_REPEATER, false);
  dialog.EnableWindow(IDC_MODE, false);
  for (int id : kLockedWithModeList) dialog.EnableWindow(id, false);
}

void EnableWorkModeControls(DialogOps& dialog) {
  for (int id : kLockedWithModeList) dialog.EnableWindow(id, true);
}

}  // namespace tolvane
