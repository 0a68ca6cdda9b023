#pragma once

#include <string>
#include <vector>

#include "cli/platform/PortCheck.h"
#include "serial/SerialPort.h"

namespace tolvane::cli {

struct SurveyedPort {
  PortInfo info;        // number, device, adapter's maker, product and USB VID:PID where known
  bool linked = false;  // named by a link in the user's port directory
  PortAvailability availability;
};

// Every COM number that names something, also the ports that cannot be opened now, with why.
// On Linux: the fixed table's devices that exist (without the kernel's placeholder ports that
// have no hardware, as the dialog leaves them out) and every link in the user's port
// directory, also one that leads nowhere. On Windows: every port the system knows.
// `directoryProblem`, when given, tells why the user's port directory was not used (empty when
// it was, or when the platform has none).
std::vector<SurveyedPort> SurveyPorts(const PortLocations& where,
                                      std::string* directoryProblem = nullptr);

// How ports are named on this system, for --help.
std::string PortNamingHelp();

}  // namespace tolvane::cli
