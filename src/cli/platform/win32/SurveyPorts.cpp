#include <utility>

#include "cli/platform/PortSurvey.h"
#include "cli/platform/win32/ComAvailability.h"
#include "serial/win32/KnownComPorts.h"

namespace tolvane::cli {

// Every port the system knows, judged by the open tried while listing it; Windows has no port
// directory of the user's.
std::vector<SurveyedPort> SurveyPorts(const PortLocations&, std::string* directoryProblem) {
  if (directoryProblem != nullptr) directoryProblem->clear();
  std::vector<SurveyedPort> found;
  for (tolvane::win32::KnownComPort& known : tolvane::win32::KnownComPorts()) {
    SurveyedPort port;
    port.info.number = known.number;
    port.info.devicePath = ComDeviceName(known.number);
    port.info.manufacturer = std::move(known.manufacturer);
    port.info.product = std::move(known.friendlyName);
    port.info.usbId = std::move(known.usbId);
    port.availability = ComAvailability(known.number, known.probe);
    found.push_back(std::move(port));
  }
  return found;
}

std::string PortNamingHelp() {
  return "Ports are named by COM number, as Windows names them (com5 is COM5; `ports` lists "
         "them).";
}

}  // namespace tolvane::cli
