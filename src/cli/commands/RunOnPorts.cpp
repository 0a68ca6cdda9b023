#include "cli/commands/RunOnPorts.h"

#include "cli/files/SameFile.h"
#include "cli/files/TraceLog.h"
#include "cli/output/Printer.h"
#include "cli/session/AtOnce.h"
#include "cli/session/PortTargets.h"
#include "cli/words/PortWords.h"

namespace tolvane::cli {
namespace {

// Why the files cannot be used as named; empty when they can. A file written for several
// ports must tell them apart by {com}; the trace must not be written over a file the command
// reads or writes (with one port, under the names that port gives them).
std::string FilesProblem(const CommandOptions& options, const PortFiles& files) {
  const bool several = SeveralPorts(options.ports);
  const PortId port = several ? PortId{} : NamedPorts(options.ports).front();
  const auto named = [&](const std::string& file) { return several ? file : ForPort(file, port); };
  std::vector<std::string> written = files.written;
  if (!options.traceFile.empty()) written.push_back(options.traceFile);
  for (const std::string& file : written) {
    if (several && !NamesEachPort(file)) {
      return "\"" + file + "\" would be written for every port: put {com} in its name " +
             "(it becomes the port's name, e.g. com5)";
    }
  }
  if (options.traceFile.empty()) return {};
  std::vector<std::string> others = files.written;
  others.insert(others.end(), files.read.begin(), files.read.end());
  for (const std::string& other : others) {
    if (SameFile(named(options.traceFile), named(other))) {
      return "the trace would be written over " + named(other) +
             ": give the trace a file of its own";
    }
  }
  return {};
}

// Why the rate cannot be found as asked; empty when it can: a port whose rate is its server's
// has no rate to find.
std::string RateProblem(const CommandOptions& options) {
  if (!options.autoBaud) return {};
  for (const PortId& port : NamedPorts(options.ports)) {
    if (port.RateIsTheServers()) return RateIsTheServersProblem(port, "--baud auto");
  }
  return {};
}

PortRun RunOf(const CommandOptions& options, const PortId& port, int baud, bool alone) {
  return {port, baud, ForPort(options.traceFile, port), alone};
}

// The report of a port the command does not run on.
Report NotRun(std::string_view command, const PortTarget& target) {
  Report report{.command = std::string(command), .port = target.port, .baud = target.baud};
  switch (target.use) {
    case TargetUse::Skipped:
      report.Fail(Verdict::Skipped, kExitUsage, target.problem);
      break;
    case TargetUse::Unavailable:
      report.Fail(Verdict::Error, kExitUsage, target.problem);
      break;
    case TargetUse::NoModule:
    case TargetUse::Booting:
    case TargetUse::Run:
      report.Fail(Verdict::Failed, kExitModule, target.problem);
      break;
  }
  return report;
}

}  // namespace

int RunOnPorts(std::string_view command, const CommandOptions& options, const PortFiles& files,
               const PortCommand& onePort) {
  std::string error;
  if (!CheckPortWords(options.ports, error)) return PrintFailure(command, error, kExitUsage);
  error = FilesProblem(options, files);
  if (error.empty()) error = RateProblem(options);
  if (!error.empty()) return PrintFailure(command, error, kExitUsage);
  const bool several = SeveralPorts(options.ports);
  if (!several && !options.autoBaud) {
    return PrintReport(
        onePort(RunOf(options, NamedPorts(options.ports).front(), options.baud, true)),
        options.json);
  }
  const std::optional<std::vector<PortTarget>> targets =
      ResolveTargets(PortLocations::Default(), options.ports, options.autoBaud ? 0 : options.baud,
                     options.pollsPerRate, error);
  if (!targets) return PrintFailure(command, error, kExitModule);
  if (!several) {
    // One port at the rate found: the command's report as it always is.
    const PortTarget& target = targets->front();
    if (target.use != TargetUse::Run) return PrintReport(NotRun(command, target), options.json);
    return PrintReport(onePort(RunOf(options, target.port, target.baud, true)), options.json);
  }
  const std::vector<Report> reports = OnEachAtOnce(*targets, [&](const PortTarget& target) {
    if (target.use != TargetUse::Run) return NotRun(command, target);
    return onePort(RunOf(options, target.port, target.baud, false));
  });
  return PrintReports(command, reports, options.json);
}

bool StartTrace(const PortRun& port, bool withKey, TraceLog& trace, Report& report) {
  if (port.traceFile.empty()) return true;
  std::string error;
  if (trace.Open(port.traceFile, withKey, error)) return true;
  report.Fail(Verdict::Error, kExitUsage, error);
  return false;
}

void EndTrace(TraceLog& trace, Report& report) {
  std::string error;
  if (trace.Close(error)) return;
  report.notes.push_back("the trace is not whole: " + error);
  if (report.document.is_object()) report.document["notes"] = report.notes;
}

}  // namespace tolvane::cli
