#pragma once

#include <string>
#include <vector>

#include "cli/PortCheck.h"
#include "serial/SerialPort.h"

namespace tolvane::cli {

struct SurveyedPort {
  PortInfo info;        // number, device, USB maker, product and VID:PID where sysfs has them
  bool linked = false;  // named by a link in the user's port directory
  PortAvailability availability;
};

// Every COM number that names something: the fixed table's devices that exist (without the
// kernel's placeholder ports that have no hardware, as the dialog leaves them out) and every
// link in the user's port directory, also one that leads nowhere. Unlike the dialog's list it
// keeps the ports that cannot be opened now, and says why.
// `directoryProblem`, when given, tells why the user's port directory was not used (empty when
// it was).
std::vector<SurveyedPort> SurveyPorts(const PortLocations& where,
                                      std::string* directoryProblem = nullptr);

// "com2000", "com 2000", "COM2000" or "2000" as a COM number; 0 when it is none of them or
// outside 1 to 2048.
int ParseComNumber(const std::string& text);

}  // namespace tolvane::cli
