#include "cli/session/NoAnswer.h"

#include "cli/words/PortWords.h"
#include "cli/words/ProgramName.h"

namespace tolvane::cli {

std::string NoAnswerMessage(const ModuleReadout& readout, const PortId& target, int baud,
                            bool changes) {
  const std::string port = target.Name();
  const std::string unchanged = changes ? "; nothing was changed" : "";
  // A module that says it is starting answers at this rate: only waiting helps.
  if (readout.end == ReadEnd::Booting) {
    return "the module on " + port + " is still starting (" + readout.failure + ")" + unchanged +
           ". Try again in a moment";
  }
  const std::string silent = "the module on " + port + " did not answer at " +
                             std::to_string(baud) + " baud (" + readout.failure + ")" + unchanged;
  // No rate can be tried through a server that passes bytes at its own.
  if (target.RateIsTheServers()) {
    return silent + ". Check that --baud is the rate the server is set to, and the module's";
  }
  return silent + ". Check the rate with `" + std::string(kProgramName) + " detect --port " +
         port + "`";
}

std::string LostLineMessage(const PortId& port, std::string_view when) {
  return "the line to " + port.Name() + " was lost " + std::string(when) +
         ": it hung up, or the device is gone";
}

}  // namespace tolvane::cli
