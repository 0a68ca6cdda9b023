#include "cli/NoAnswer.h"

#include "cli/CommandSupport.h"

namespace tolvane::cli {

std::string NoAnswerMessage(const ModuleReadout& readout, int com, int baud) {
  const std::string port = "com" + std::to_string(com);
  // A module that says it is starting answers at this rate: only waiting helps.
  if (readout.booting) {
    return "the module on " + port + " is still starting (" + readout.failure +
           "); nothing was changed. Try again in a moment";
  }
  return "the module on " + port + " did not answer at " + std::to_string(baud) + " baud (" +
         readout.failure + "); nothing was changed. Check the rate with `" +
         std::string(kProgramName) + " detect --port " + port + "`";
}

}  // namespace tolvane::cli
