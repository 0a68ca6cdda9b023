#pragma once

// The dialog without a screen lives with the dialog's other toolkit-free parts; this name for
// it is kept for code written against the command line's.
#include "dialog/HeadlessDialog.h"

namespace tolvane::cli {
using tolvane::HeadlessDialog;
}  // namespace tolvane::cli
