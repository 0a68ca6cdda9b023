#pragma once

#include <vector>

#include "cli/output/Report.h"
#include "cli/session/ModuleDetect.h"
#include "cli/words/PortId.h"

namespace tolvane::cli {

// What detect found on one port.
struct Finding {
  PortId port{};
  DetectResult result;
};

// `detect`: the port and rate of each module found ("com2000 57600") and, on standard error,
// why a port the user `named` has none, that a booting module needs time, or that a port the
// scan passed was taken meanwhile; as JSON one entry per port. Exit status 0 when every port
// named has a module (a scan: when it found any), 1 when not, 2 when a port named cannot be
// opened.
Report DetectReport(const std::vector<Finding>& findings, bool named, int pollsPerRate);

}  // namespace tolvane::cli
