/*
 * Tells whether a COM port can be used, with a sentence for the user. CheckCom probes the port by
 * trying to open it, and ComAvailability turns the probe's result into a state and its text, so
 * the wording depends on the probe alone.
 */
#include "cli/PortCheck.h"

#include "cli/win32/ComAvailability.h"
#include "cli/win32/WideText.h"

namespace tolvane::cli {

std::string ComDeviceName(int number) {
  return "COM" + std::to_string(number);
}

PortAvailability ComAvailability(int number, const tolvane::win32::ComProbe& probe) {
  using tolvane::win32::ComOpenResult;
  const std::string name = ComDeviceName(number);
  switch (probe.result) {
    case ComOpenResult::Opens:
      return {PortState::Available, "available"};
    case ComOpenResult::InUse:
      return {PortState::InUse, "in use by another program (Windows does not say which)"};
    case ComOpenResult::Absent:
      return {PortState::NoDevice, "no device at " + name + " (unplugged?)"};
    case ComOpenResult::AccessDenied:
      return {PortState::NoPermission,
              "no permission to open " + name + ": " + win32::SystemMessage(probe.error)};
    // Leaves the switch for the return below, which gives the system's own message for the error
    // as no more specific state fits.
    case ComOpenResult::Fails:
      break;
  }
  return {PortState::Unusable, name + ": " + win32::SystemMessage(probe.error)};
}

// COM numbers name Windows devices directly: there is no port directory to look in.
PortAvailability CheckCom(const PortLocations&, int number) {
  return ComAvailability(number, tolvane::win32::ProbeComOpen(number));
}

}  // namespace tolvane::cli
