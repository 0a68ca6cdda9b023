/*
 * Starts module simulators on chosen COM numbers, owns them for as long as the fixture object
 * lives, and runs the program against the directory their ports are in.
 */
#include "SimulatedPort.h"

#include <gtest/gtest.h>

namespace tolvane::testing {

ModuleSimulator* SimulatedPorts::Start(const ModuleSettings& settings, const SimFaults& faults,
                                       int com) {
  SimConfig config;
  config.portDirectory = portDirectory();
  config.comNumber = com;
  config.settings = settings;
  config.faults = faults;
  auto module = std::make_unique<ModuleSimulator>(config);
  // A module that fails to start is destroyed on return and not stored, so callers check for
  // nullptr before they use the result.
  if (!module->Start()) {
    ADD_FAILURE() << "simulator: " << module->lastError();
    return nullptr;
  }
  // The vector holds pointers, so its growth leaves the addresses returned earlier valid.
  modules_.push_back(std::move(module));
  return modules_.back().get();
}

CliResult SimulatedPorts::Run(std::vector<std::string> args, const std::string& input) const {
  return RunCli({std::move(args), runtimeDir(), std::nullopt, false}, input);
}

CliResult SimulatedPorts::RunAmongSimulatedOnly(std::vector<std::string> args) const {
  CliRun run{std::move(args), runtimeDir(), std::nullopt, false, true};
  return RunCli(run);
}

std::vector<std::string> SetCommandsHeard(const ModuleSimulator& module) {
  std::vector<std::string> sets;
  for (const std::string& command : module.commandsReceived()) {
    // "AT^SPWR" is kept; "AT^GPWR" and "ATE" are not.
    if (command.starts_with("AT^S")) sets.push_back(command);
  }
  return sets;
}

}  // namespace tolvane::testing
