#pragma once

#include <string>

#include "cli/words/PortId.h"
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

// Why an open of `port` at `baud` failed, in words, from what the open found:
// "cannot open com5: in use by minicom (pid 4711)", "cannot set com5 to 128000 baud: ...".
std::string OpenFailure(const OpenResult& result, const PortId& port, int baud);
// The same for a port on the network, in the words of the network or of its server.
std::string NetworkOpenFailure(const OpenResult& result, const PortId& port, int baud);

}  // namespace tolvane::cli
