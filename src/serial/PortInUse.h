#pragma once

#include <string>

#include <sys/types.h>

#include "serial/PortHolders.h"
#include "serial/SerialPort.h"

namespace tolvane {

// Whether another program has claimed a port that this process could open: another process
// has the device open (as `holders` found it), or a UUCP lock file in one of the lock
// directories names it with a live process. `reachedAs` is the path the port was reached
// by, `devicePath` the device's own path (empty when unknown).
bool ClaimedElsewhere(const PortLocations& where, const std::string& reachedAs,
                      const std::string& devicePath, dev_t device, const PortHolders& holders);

// The path of the file open as `fd`, as the kernel names it; empty when unknown.
std::string OpenFilePath(int fd);

}  // namespace tolvane
