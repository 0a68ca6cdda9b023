#pragma once

#include <optional>
#include <span>
#include <string>

namespace tolvane {

// The dialog's program name, as its --help and --version name it.
inline constexpr const char* kDialogProgramName = "tolvane-assistant";

// What the dialog's program answers before it opens any window: the text --help or --version
// prints (the program then ends with status 0), or nothing for any other command line, which
// starts the dialog as always (the toolkit's own options included). `args` leaves out the
// program's own name.
std::optional<std::string> AnswerWithoutWindow(std::span<const char* const> args);

}  // namespace tolvane
