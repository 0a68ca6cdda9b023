#pragma once

#include <string>
#include <string_view>

#include "cli/session/ModuleReadout.h"
#include "cli/words/PortId.h"

namespace tolvane::cli {

// Why a module did not take part, for a readout that was not answered, in one line: for a
// silent module (most often a wrong rate) how to find its rate, and, for a command that
// changes settings (`changes`), that nothing was changed.
std::string NoAnswerMessage(const ModuleReadout& readout, const PortId& port, int baud,
                            bool changes);

// "the line to com5 was lost <when>: it hung up, or the device is gone".
std::string LostLineMessage(const PortId& port, std::string_view when);

}  // namespace tolvane::cli
