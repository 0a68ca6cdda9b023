#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CliRunner.h"
#include "module-sim/ModuleSimulator.h"

namespace tolvane::testing {

// A private directory under /tmp, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = "/tmp/tolvane-cli-test-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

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

  // Runs tolvane-config with this runtime directory.
  CliResult Run(std::vector<std::string> args) const;

 private:
  ScratchDir dir_;
  std::vector<std::unique_ptr<ModuleSimulator>> modules_;
};

}  // namespace tolvane::testing
