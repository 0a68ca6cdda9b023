#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TempDir.h"
#include "module-sim/ModuleSimulator.h"

namespace tolvane::testing {

// Simulated modules linked into a runtime directory of the test's own, where the program
// under test looks for its COM numbers (through XDG_RUNTIME_DIR), so it sees only them and
// the machine's real ports.
class SimulatedPorts {
 public:
  std::string runtimeDir() const { return dir_.path(); }
  std::string portDirectory() const { return dir_.path() + "/tolvane-assistant/ports"; }

  // Starts a module on COM `com`; nullptr (after a test failure) when it cannot start.
  ModuleSimulator* Start(const ModuleSettings& settings, const SimFaults& faults = {},
                         int com = 2000);

  // Runs tolvane-config with this runtime directory (and `input` on its standard input).
  CliResult Run(std::vector<std::string> args, const std::string& input = {}) const;
  // Runs it where the machine's own serial ports are hidden, so that a scan of every port
  // finds the simulated modules alone (status kCannotHidePorts when they cannot be hidden).
  CliResult RunAmongSimulatedOnly(std::vector<std::string> args) const;

 private:
  TempDir dir_;
  std::vector<std::unique_ptr<ModuleSimulator>> modules_;
};

// The commands `module` heard that change a setting ("AT^S..."), in order.
std::vector<std::string> SetCommandsHeard(const ModuleSimulator& module);

}  // namespace tolvane::testing
