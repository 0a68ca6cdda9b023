#pragma once

#include <string>

#include "cli/ModuleReadout.h"

namespace tolvane::cli {

// Why a module did not take part, for a readout that was not answered: one line saying that
// nothing was changed and, for a silent module (most often a wrong rate), how to find its rate.
std::string NoAnswerMessage(const ModuleReadout& readout, int com, int baud);

}  // namespace tolvane::cli
