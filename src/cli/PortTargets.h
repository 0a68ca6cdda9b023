#pragma once

#include <optional>
#include <string>
#include <vector>

#include "serial/SerialPort.h"

namespace tolvane::cli {

// "--port all": every port where a module answers.
inline constexpr std::string_view kAllPorts = "all";
// "--baud auto": the rate is found on each port first, as detect finds it.
inline constexpr std::string_view kAutoBaud = "auto";

// One port a command runs on.
struct PortTarget {
  int com = 0;
  int baud = 0;         // the rate to talk at; 0 when none was found
  int status = 0;       // not 0: the command does not run here, `problem` says why
  std::string problem;  // one line
};

struct TargetList {
  std::vector<PortTarget> targets;
  // Ports a scan passed over and why ("com5 was taken since the survey ..."), one line each.
  std::vector<std::string> skipped;
};

// Whether the --port words may name more than one port ("all", or two or more ports).
bool SeveralPorts(const std::vector<std::string>& portWords);

// False, with `error` set, when the --port words cannot be run: "all" beside a port, or a port
// named twice.
bool CheckPortWords(const std::vector<std::string>& portWords, std::string& error);

// The ports the --port words name (checked by CheckPortWords), at `baud` (0: found on each port
// first, trying every rate; with "all" only `baud` is tried when given). Several ports are probed
// at once. Nothing, with `error` set, when "all" finds no module.
std::optional<TargetList> ResolveTargets(const PortLocations& where,
                                         const std::vector<std::string>& portWords, int baud,
                                         int pollsPerRate, std::string& error);

// `pattern` with every "{com}" replaced by the port's name ("com5").
std::string ForPort(std::string pattern, int com);
bool NamesEachPort(const std::string& pattern);

}  // namespace tolvane::cli
