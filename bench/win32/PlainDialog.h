#pragma once

#include "res/DialogTemplate.h"

namespace tolvane::bench::win32 {

// Shows `source` modally as the assistant shows its dialog (an extended template in memory,
// DialogBoxIndirectParamW) with a procedure that does nothing but close it on OK or Cancel.
// Returns the program's exit code.
int RunPlainDialog(const DialogTemplate& source);

}  // namespace tolvane::bench::win32
