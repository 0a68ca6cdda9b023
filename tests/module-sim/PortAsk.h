#pragma once

#include <string>
#include <string_view>

#include "serial/SerialPort.h"

namespace tolvane::testing {

// Sends `command` through the assistant's own port and returns what comes back within a few
// seconds, up to a line end.
std::string AskThroughPort(SerialPort& port, std::string_view command);

}  // namespace tolvane::testing
