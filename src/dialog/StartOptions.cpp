/*
 * Looks through the arguments in order and returns the text for the first --help or --version,
 * passing over other words.
 */
#include "dialog/StartOptions.h"

#include <string_view>

#include "res/ProgramInfo.h"

namespace tolvane {
namespace {

// The leading std::string is needed because two character pointers cannot be joined with a plus
// sign.
std::string HelpText() {
  return std::string("Usage: ") + kDialogProgramName +
         " [--help | --version] [toolkit options]\n\n"
         "Opens the Tolvane Assistant dialog, which reads and changes the settings of a radio\n"
         "data-link module over a serial port: pick the port and its baud rate, press Open,\n"
         "then Read, or Set and Get beside each setting. The toolkit's standard options apply\n"
         "(for Qt, e.g. -platform offscreen). The same work from a shell or a script:\n"
         "tolvane-config (tolvane-config --help).\n\n"
         "Options:\n"
         "  --help     print this help and exit\n"
         "  --version  print the version and exit\n";
}

}  // namespace

std::optional<std::string> AnswerWithoutWindow(std::span<const char* const> args) {
  for (const char* arg : args) {
    const std::string_view word(arg);
    // Words must match whole and the first match wins: "--version --help" gives the version text,
    // while "--help=x" matches neither.
    if (word == "--help") return HelpText();
    if (word == "--version") return VersionText(kDialogProgramName);
  }
  return std::nullopt;
}

}  // namespace tolvane
