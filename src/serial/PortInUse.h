#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

#include "serial/LockFiles.h"
#include "serial/PortHolders.h"
#include "serial/SerialPort.h"

namespace tolvane {

// How another program has claimed a port: by holding the device open, by a lock file that
// names a live process, or both.
struct PortClaim {
  bool heldOpen = false;
  std::optional<LockFileClaim> lockFile;

  bool Claimed() const { return heldOpen || lockFile.has_value(); }
};

// Whether another program has claimed a port that this process could open: another process
// has the device open (as `holders` found it), or a UUCP lock file in one of the lock
// directories names it with a live process. `reachedAs` is the path the port was reached
// by, `devicePath` the device's own path (empty when unknown).
PortClaim ClaimedElsewhere(const PortLocations& where, const std::string& reachedAs,
                           const std::string& devicePath, dev_t device, const PortHolders& holders);

// The path of the file open as `fd`, as the kernel names it; empty when unknown.
std::string OpenFilePath(int fd);

}  // namespace tolvane
