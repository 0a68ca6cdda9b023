#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/words/PortId.h"
#include "serial/SerialPort.h"

namespace tolvane::cli {

// Whether a command runs on a port, and when not, why.
enum class TargetUse {
  Run,          // a module answers there at `baud`
  Skipped,      // --port all: the port cannot be used now (held by another program, no access)
  Unavailable,  // a port named cannot be opened
  NoModule,     // no module answered on a port named
  Booting,      // the module there is still starting
};

// One port a command runs on.
struct PortTarget {
  PortId port{};
  int baud = 0;  // the rate to talk at; 0 when none was found
  TargetUse use = TargetUse::Run;
  std::string problem;  // one line, for anything but Run
};

// The ports the --port words name (checked by CheckPortWords), at `baud` (0: found on each port
// first, trying every rate; with "all" only `baud` is tried when given). Several ports are probed
// at once. With "all", every port found that cannot be used is listed as skipped, with why.
// Nothing, with `error` set, when "all" finds no module and no port to skip.
std::optional<std::vector<PortTarget>> ResolveTargets(const PortLocations& where,
                                                      const std::vector<std::string>& portWords,
                                                      int baud, int pollsPerRate,
                                                      std::string& error);

}  // namespace tolvane::cli
