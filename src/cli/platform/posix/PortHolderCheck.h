#pragma once

#include <string>

#include "cli/platform/PortCheck.h"
#include "serial/PortHolders.h"
#include "serial/PortNaming.h"

namespace tolvane::cli {

// Whether the port `device` leads to can be opened now (another process holding it as
// `holders` found, a live lock file, the exclusive open), and when not, why: which program
// holds it, which group may open it, or that no device is there.
PortAvailability CheckPort(const PortLocations& where, const ComDevice& device,
                           const PortHolders& holders);

// "minicom (pid 4711)" for each process the system shows with the device open, the one
// holding its lock first; empty when it shows none (other users' processes are hidden).
std::string HolderNames(const std::string& devicePath);

}  // namespace tolvane::cli
