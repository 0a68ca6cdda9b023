#pragma once

#include <string>
#include <vector>

#include "module-sim/SimConfig.h"

namespace tolvane {

struct SimFlags {
  SimConfig config;
  bool help = false;
  std::string error;  // set when the flags cannot be used; says which and why
};

// Reads the command line of tolvane-module-sim (arguments after the program name).
SimFlags ParseSimFlags(const std::vector<std::string>& args);

// The --help text.
std::string SimUsage();

}  // namespace tolvane
