#pragma once

#include <string>

#include "serial/PortHolders.h"
#include "serial/PortNaming.h"
#include "serial/SerialPort.h"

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

// Whether the port `device` leads to can be opened now, judged as the serial layer judges it
// (another process holding it as `holders` found, a live lock file, the exclusive open), and
// when not, why: which program holds it, which group may open it, or that no device is there.
PortAvailability CheckPort(const PortLocations& where, const ComDevice& device,
                           const PortHolders& holders);

// The same for COM `number` alone.
PortAvailability CheckCom(const PortLocations& where, int number);

// "minicom (pid 4711)" for each process the system shows with the device open, the one
// holding its lock first; empty when it shows none (other users' processes are hidden).
std::string HolderNames(const std::string& devicePath);

}  // namespace tolvane::cli
