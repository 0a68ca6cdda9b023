#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "cli/CommandOutput.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/ModuleDetect.h"
#include "cli/PortSurvey.h"
#include "cli/PortTargets.h"
#include "cli/Progress.h"
#include "cli/StopSignals.h"
#include "cli/TraceLog.h"

namespace tolvane::cli {
namespace {

constexpr std::string_view kCommand = "detect";

struct DetectOptions {
  LinkOptions link;
  int pollsPerRate = kDetectPollsPerRate;
};

// Ports named on the command line, rather than every port that can be opened.
bool Named(const DetectOptions& options) {
  return !options.link.ports.empty() && options.link.ports.front() != kAllPorts;
}

std::vector<int> PortsToScan(const DetectOptions& options, const PortLocations& where) {
  std::vector<int> numbers;
  if (Named(options)) {
    for (const std::string& port : options.link.ports) numbers.push_back(ParseComNumber(port));
    return numbers;
  }
  for (const SurveyedPort& port : SurveyPorts(where)) {
    if (port.availability.state == PortState::Available) numbers.push_back(port.info.number);
  }
  return numbers;
}

int Run(const DetectOptions& options) {
  TraceLog trace;
  if (!StartTrace(kCommand, options.link, trace)) return kExitUsage;
  const PortLocations where = PortLocations::Default();
  const std::vector<int> ports = PortsToScan(options, where);
  if (ports.empty())
    return Fail(kCommand, "no serial port can be opened (see: tolvane-config ports)", kExitUsage);
  Progress progress;
  int found = 0;
  bool openFailed = false;  // a port the user named could not be opened
  for (const int com : ports) {
    const std::string name = "com" + std::to_string(com);
    const DetectResult result =
        DetectOnPort(where, com, trace, options.pollsPerRate, [&](int baud) {
          progress.Show("detect: " + name + " at " + std::to_string(baud) + " baud...");
        });
    progress.Clear();
    if (StopRequested()) break;
    switch (result.outcome) {
      case DetectOutcome::Found:
        PrintOut(name + " " + std::to_string(result.baud) + "\n");
        ++found;
        break;
      case DetectOutcome::Booting:
        PrintOut(name + " " + std::to_string(result.baud) + " booting\n");
        Fail(kCommand,
             name + " at " + std::to_string(result.baud) +
                 " baud: the module is still booting; try again in a moment",
             kExitModule);
        break;
      case DetectOutcome::OpenFailed:
        if (Named(options)) {
          openFailed = true;
          Fail(kCommand, OpenFailure(where, com, 0, OpenStatus::OpenFailed), kExitUsage);
        } else {
          // Free at the survey, gone or taken by the time the scan reached it.
          Fail(kCommand,
               name + " skipped: " + OpenFailure(where, com, 0, OpenStatus::OpenFailed) +
                   " (it was free when the scan began)",
               kExitOk);
        }
        break;
      case DetectOutcome::NotFound:
        if (Named(options)) {
          Fail(kCommand, "no module answered on " + name + " at any of the eight rates",
               kExitModule);
        }
        break;
    }
  }
  if (StopRequested()) {
    return Fail(kCommand, "stopped by " + StopSignalName() + "; the port is closed",
                StopExitStatus());
  }
  if (found == 0 && !Named(options)) {
    Fail(kCommand, "no module answered on any port that can be opened", kExitModule);
  }
  // Named ports: the worst of them; a scan: whether it found any module.
  if (openFailed) return kExitUsage;
  const bool allFound = found == static_cast<int>(ports.size());
  return (Named(options) ? allFound : found > 0) ? kExitOk : kExitModule;
}

}  // namespace

CommandAction AddDetectCommand(CLI::App& program) {
  auto options = std::make_shared<DetectOptions>();
  CLI::App* command =
      program.add_subcommand("detect", "Find the port and rate the module answers on");
  command->footer(
      "Find the module: on the given ports, or on every port that can be opened, try the eight "
      "rates, send \"+++\" and wait for the module to enter configuration mode; print the port "
      "and rate that answered (\"com2000 57600\"), then leave configuration mode again");
  AddPortOption(*command, options->link, false);
  command
      ->add_option("--polls-per-rate", options->pollsPerRate,
                   "Poll periods (100 ms) to wait for an answer at each rate; more finds a "
                   "slow module, at the cost of a longer scan")
      ->type_name("N")
      ->default_val(kDetectPollsPerRate)
      ->check(CLI::Range(1, kMaxDetectPollsPerRate));
  AddTraceOptions(*command, options->link);
  return [options] { return Run(*options); };
}

}  // namespace tolvane::cli
