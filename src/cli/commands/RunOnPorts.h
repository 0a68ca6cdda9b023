#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands/CommandOptions.h"
#include "cli/output/Report.h"
#include "cli/words/PortId.h"

namespace tolvane::cli {

class TraceLog;

// One port a command runs on: its number and rate, and its trace file with {com} replaced.
struct PortRun {
  PortId port{};
  int baud = 0;
  std::string traceFile;
  bool alone = true;  // the only port of the run: it may show progress
};

// What a command does on one port: its report.
using PortCommand = std::function<Report(const PortRun& port)>;

// The files a command reads or writes per port, besides its trace; {com} in a name becomes
// the port's name.
struct PortFiles {
  std::vector<std::string> written;
  std::vector<std::string> read;
};

// Runs `command` on every port the options name and prints what it reports. One port at a
// given rate runs on the caller's thread. Several ports (or --baud auto) are resolved first
// (see ResolveTargets) and run at once, one thread per port, each with its own engine, port
// and trace; their reports are then printed together (PrintReports). With several ports every
// file written must hold "{com}"; no file may be both the trace and another of `files`.
// Returns the exit status: the worst of the ports'.
int RunOnPorts(std::string_view command, const CommandOptions& options, const PortFiles& files,
               const PortCommand& onePort);

// Starts the trace of `port` when one was asked for; false, with why in `report`, when it
// cannot be written.
bool StartTrace(const PortRun& port, bool withKey, TraceLog& trace, Report& report);
// Ends it: a trace that could not be written whole is noted in `report`.
void EndTrace(TraceLog& trace, Report& report);

}  // namespace tolvane::cli
