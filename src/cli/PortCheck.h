#pragma once

#include <string>

namespace tolvane::cli {

enum class PortState {
  Available,     // the assistant's exclusive open succeeds now
  InUse,         // another program holds it
  NoPermission,  // the user may not open the device
  NoDevice,      // nothing behind the name
  Unusable,      // anything else the system reports
};

struct PortAvailability {
  PortState state = PortState::Unusable;
  std::string reason;  // one line: what is wrong and, where the system tells, what to do
};

// Tries the same exclusive open the assistant makes (and lets go at once); when it fails, asks
// the system why: which program holds the port, which group may open it, or that no device is
// there.
PortAvailability CheckPort(const std::string& devicePath);

// "minicom (pid 4711)" for each process the system shows holding the device, the one holding
// its lock first; empty when it shows none (other users' processes are hidden from us).
std::string PortHolders(const std::string& devicePath);

}  // namespace tolvane::cli
