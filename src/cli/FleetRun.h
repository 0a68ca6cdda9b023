#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandSupport.h"

namespace tolvane::cli {

// What a command does on one port: `onePort` names that port and its rate, with `{com}` in
// the trace file name replaced. Returns the exit status.
using PortCommand = std::function<int(const LinkOptions& onePort)>;

// Runs `command` on every port the options name. One port at a given rate runs as it always
// did, printing as it goes. Several ports (or --baud auto) are resolved first (see
// ResolveTargets) and run at once, one thread per port, each with its own engine, port and
// trace; then each port's report is printed whole, one after another, and a summary line per
// port follows (with `json`, one document holding one object per port). `writtenFiles` are
// the files the command writes per port; with several ports each must hold "{com}". The exit
// status is the highest of the ports'.
int RunOnPorts(std::string_view command, const LinkOptions& link, bool json,
               const std::vector<std::string>& writtenFiles, const PortCommand& onePort);

}  // namespace tolvane::cli
