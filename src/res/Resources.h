#pragma once

#include <string_view>

#include "res/DialogTemplate.h"

namespace tolvane {

// Template 102: the main dialog with its list-initialisation data.
const DialogTemplate& MainDialogTemplate();
// Template 100: the About box.
const DialogTemplate& AboutDialogTemplate();

// The string table; an unknown identifier gives an empty text.
std::string_view LoadResourceString(int id);

}  // namespace tolvane
