#include <CLI/CLI.hpp>
#include <memory>

#include "cli/commands/CommandOptions.h"
#include "cli/commands/Commands.h"
#include "cli/commands/RunOnPorts.h"
#include "cli/files/TraceLog.h"
#include "cli/output/DetectReport.h"
#include "cli/output/Printer.h"
#include "cli/output/Progress.h"
#include "cli/platform/PortSurvey.h"
#include "cli/platform/StopSignals.h"
#include "cli/platform/Terminal.h"
#include "cli/words/CommandNames.h"
#include "cli/words/PortWords.h"
#include "cli/words/ProgramName.h"

namespace tolvane::cli {
namespace {

// Ports named on the command line, rather than every port that can be opened.
bool Named(const CommandOptions& options) {
  return !options.ports.empty() && options.ports.front() != kAllPorts;
}

std::vector<PortId> PortsToScan(const CommandOptions& options, const PortLocations& where) {
  if (Named(options)) return NamedPorts(options.ports);
  std::vector<PortId> ports;
  for (const SurveyedPort& port : SurveyPorts(where)) {
    if (port.availability.state == PortState::Available) {
      ports.push_back(PortId::Com(port.info.number));
    }
  }
  return ports;
}

// Each port is tried with a trace of its own; a trace that cannot be written stops the scan.
Report Scan(const CommandOptions& options, const std::vector<PortId>& ports,
            const PortLocations& where) {
  Progress progress(true);
  std::vector<Finding> findings;
  Report traces{.command = std::string(kDetectCommand)};  // notes of traces not written whole
  for (const PortId& port : ports) {
    Report failed{.command = std::string(kDetectCommand)};
    TraceLog trace;
    if (!StartTrace({port, 0, ForPort(options.traceFile, port), true}, options.withKey, trace,
                    failed)) {
      return failed;
    }
    const DetectResult result =
        DetectOnPort(where, port, trace, options.pollsPerRate, [&](int baud) {
          progress.Show("detect: " + port.Name() + " at " + std::to_string(baud) + " baud...");
        });
    progress.Clear();
    EndTrace(trace, traces);
    if (StopRequested()) break;
    findings.push_back({port, result});
  }
  Report report = DetectReport(findings, Named(options), options.pollsPerRate);
  report.notes.insert(report.notes.end(), traces.notes.begin(), traces.notes.end());
  if (StopRequested()) report.Stop();
  return report;
}

// Why the ports or the trace cannot be used as named; empty when they can.
std::string ScanProblem(const CommandOptions& options, const std::vector<PortId>& ports) {
  std::string error;
  if (!CheckPortWords(options.ports, error)) return error;
  for (const PortId& port : ports) {
    if (port.RateIsTheServers()) return RateIsTheServersProblem(port, "detect");
  }
  if (ports.empty()) {
    return "no serial port can be opened (see: " + std::string(kProgramName) + " ports)";
  }
  const bool onePort = Named(options) && ports.size() == 1;
  if (!options.traceFile.empty() && !onePort && !NamesEachPort(options.traceFile)) {
    return "\"" + options.traceFile + "\" would be written for every port: put {com} in its " +
           "name (it becomes the port's name, e.g. com5)";
  }
  return {};
}

// Without ports named, "+++" goes to every port that can be opened, whatever is on it: which
// ones is said first, so that whoever has another device on one knows what it was sent.
void AnnounceScan(const std::vector<PortId>& ports) {
  std::string names;
  for (const PortId& port : ports) names += (names.empty() ? "" : ", ") + port.Name();
  WriteText(stderr, std::string(kProgramName) + " " + std::string(kDetectCommand) +
                        ": sending \"+++\" to " + names +
                        " (every port that can be opened; --port names the ones to try)\n");
}

int RunDetect(const CommandOptions& options) {
  const PortLocations where = PortLocations::Default();
  const std::vector<PortId> ports = PortsToScan(options, where);
  const std::string problem = ScanProblem(options, ports);
  if (!problem.empty()) return PrintFailure(kDetectCommand, problem, kExitUsage);
  if (!Named(options)) AnnounceScan(ports);
  return PrintReport(Scan(options, ports, where), options.json);
}

}  // namespace

CommandAction AddDetectCommand(CLI::App& program) {
  auto options = std::make_shared<CommandOptions>();
  CLI::App* command = program.add_subcommand(std::string(kDetectCommand),
                                             "Find the port and rate the module answers on");
  command->footer(
      "Find the module: on the given ports, or on every port that can be opened, try the eight "
      "rates, send \"+++\" and wait for the module to enter configuration mode; print the port "
      "and rate that answered (\"com2000 57600\"), then leave configuration mode again. Each "
      "port is traced to a file of its own: with more than one, the trace's name holds {com}");
  AddSharedOptions(*command, *options, {.portRequired = false, .baud = false});
  return [options] { return RunDetect(*options); };
}

}  // namespace tolvane::cli
