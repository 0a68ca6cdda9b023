#pragma once

#include <string>

#include "cli/platform/PortCheck.h"
#include "serial/win32/KnownComPorts.h"

namespace tolvane::cli {

// "COM5", as Windows users know the port.
std::string ComDeviceName(int number);

// What an exclusive open of COM `number` found, as the command line reports it. Windows does
// not say which program holds a port, and the reason says so.
PortAvailability ComAvailability(int number, const tolvane::win32::ComProbe& probe);

}  // namespace tolvane::cli
