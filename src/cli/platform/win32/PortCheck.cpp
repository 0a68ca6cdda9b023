/*
 * Turns the outcome of opening a port into a state and a reason. OpenFailure translates its
 * OpenProblem into a probe and passes that through ComAvailability, so both share one set of
 * texts. Network ports and refused baud rates branch off before that.
 */
#include "cli/platform/PortCheck.h"

#include "cli/platform/win32/ComAvailability.h"
#include "cli/platform/win32/SystemMessage.h"
#include "cli/words/PortWords.h"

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
    case ComOpenResult::Fails:
      // Leaves the switch for the return below, which also catches a value that matches no case.
      break;
  }
  return {PortState::Unusable, name + ": " + win32::SystemMessage(probe.error)};
}

// The open's finding in the words ComAvailability uses for the same state.
std::string OpenFailure(const OpenResult& result, const PortId& port, int baud) {
  if (port.network) return NetworkOpenFailure(result, port, baud);
  if (result.problem == OpenProblem::RateRefused) {
    return "cannot set " + port.Name() + " to " + std::to_string(baud) +
           " baud: the adapter does not support this rate";
  }
  using tolvane::win32::ComOpenResult;
  // Starting from Fails, None and Other keep that result and are reported with the system's
  // message for the error code.
  tolvane::win32::ComProbe probe{ComOpenResult::Fails,
                                 static_cast<unsigned long>(result.systemError)};
  switch (result.problem) {
    case OpenProblem::NoDevice:
      probe.result = ComOpenResult::Absent;
      break;
    case OpenProblem::InUse:
      probe.result = ComOpenResult::InUse;
      break;
    case OpenProblem::NoPermission:
      probe.result = ComOpenResult::AccessDenied;
      break;
    case OpenProblem::None:
    case OpenProblem::RateRefused:
    case OpenProblem::Other:
      break;
  }
  // Only the reason is used, not the state: NoDevice with port.com 5 ends in "no device at COM5
  // (unplugged?)".
  return "cannot open " + port.Name() + ": " + ComAvailability(port.com, probe).reason;
}

}  // namespace tolvane::cli
