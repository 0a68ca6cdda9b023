#pragma once

#include <string>

#include "DialogCases.h"
#include "module-sim/ModuleSettings.h"
#include "module-sim/SimFaults.h"

namespace tolvane::cases {

// The simulated module a case asks for, for the suites that run the simulator in their own
// process (the Win32 suite's modules are started by its script instead).
inline void ConfigureModule(Module module, ModuleSettings& settings, SimFaults& faults) {
  const ModuleSpec& spec = SpecOf(module);
  if (spec.band != 0) {
    settings.band = spec.band;
    settings.bandwidthCode = spec.bandwidthCode;
    settings.fixedMode = spec.fixedChannel != 0;
    settings.fixedChannel = spec.fixedChannel;
  }
  if (!spec.silentOn.empty()) faults.silentOn = {std::string(spec.silentOn)};
  if (spec.uartBaud != 0) settings.uartBaud = spec.uartBaud;
}

}  // namespace tolvane::cases
