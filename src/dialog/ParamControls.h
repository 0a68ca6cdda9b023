#pragma once

namespace tolvane {

class DialogOps;

// Switches the parameter area. On enables the request buttons, option buttons and lists in
// a fixed order; off disables those and also IDC_CODE, IDC_MODE and IDC_FIXED_FREQ, which
// only their option buttons or the module's answers enable.
void EnableParamControls(DialogOps& dialog, bool on);

}  // namespace tolvane
