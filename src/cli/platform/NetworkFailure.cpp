#include "cli/platform/PortCheck.h"

namespace tolvane::cli {

std::string NetworkOpenFailure(const OpenResult& result, const PortId& port, int baud) {
  // The network's or the server's own words: "connection refused", "Port already in use".
  const std::string why = result.detail.empty() ? "the server refused it" : result.detail;
  if (result.problem == OpenProblem::RateRefused) {
    return "cannot set " + port.Name() + " to " + std::to_string(baud) + " baud: " + why;
  }
  return "cannot open " + port.Name() + ": " + why;
}

}  // namespace tolvane::cli
