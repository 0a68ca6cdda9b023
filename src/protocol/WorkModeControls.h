#pragma once

#include "protocol/DialogOps.h"

namespace tolvane {

// A unit without working modes: clear and lock every working-mode control.
void LockOutWorkModeControls(DialogOps& dialog);

// A unit with working modes: unlock the controls a lock-out took away, except the sub-mode
// list, which follows the mode the answer names.
void EnableWorkModeControls(DialogOps& dialog);

}  // namespace tolvane
