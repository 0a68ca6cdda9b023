/*
 * Scans serial ports one after another for a module and reports the port and rate that answered.
 * Run picks the ports, lets DetectOnPort try each, and gathers every result twice: as a JSON row
 * and as text lines and notes in the report. With JSON asked for, the document replaces the text
 * at the end. Whether the user named the ports decides how much is said about a port without a
 * module and how the exit status is worked out.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/CommandReport.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/ModuleDetect.h"
#include "cli/PortSurvey.h"
#include "cli/PortTargets.h"
#include "cli/Printable.h"
#include "cli/Progress.h"
#include "cli/StopSignals.h"
#include "cli/TraceLog.h"

namespace tolvane::cli {
namespace {

constexpr std::string_view kCommand = "detect";

struct DetectOptions {
  LinkOptions link;
  int pollsPerRate = kDetectPollsPerRate;
  bool json = false;
};

// Ports named on the command line, rather than every port that can be opened.
bool Named(const DetectOptions& options) {
  // Only the first entry is compared with kAllPorts; an empty list also means a scan.
  return !options.link.ports.empty() && options.link.ports.front() != kAllPorts;
}

const char* OutcomeWord(DetectOutcome outcome) {
  switch (outcome) {
    case DetectOutcome::Found:
      return "found";
    case DetectOutcome::Booting:
      return "booting";
    case DetectOutcome::OpenFailed:
      return "open-failed";
    case DetectOutcome::NotFound:
      // Leaves the switch for the shared return below, which also covers a value outside the
      // enumeration.
      break;
  }
  return "not-found";
}

// One port's finding as a JSON object.
nlohmann::ordered_json FindingJson(const std::string& name, const DetectResult& result) {
  // Only a port that answered has a rate to report; for the others "baud" is null, so the key is
  // present in each row.
  const bool answered =
      result.outcome == DetectOutcome::Found || result.outcome == DetectOutcome::Booting;
  return {{"port", name},
          {"state", OutcomeWord(result.outcome)},
          {"baud", answered ? nlohmann::ordered_json(result.baud) : nlohmann::ordered_json()}};
}

// One port's finding as text: its line on standard output (a module that answered) and, on
// standard error, why a port the user named found none, or that a booting module needs time.
void AddFindingText(CommandReport& report, const PortLocations& where, int com,
                    const DetectResult& result, bool named) {
  const std::string name = "com" + std::to_string(com);
  const std::string rate = std::to_string(result.baud);
  switch (result.outcome) {
    case DetectOutcome::Found:
      report.out += name + " " + rate + "\n";
      break;
    case DetectOutcome::Booting:
      report.out += name + " " + rate + " booting\n";
      report.Note(kCommand, name + " at " + rate +
                                " baud: the module is still booting; try again in a moment");
      break;
    case DetectOutcome::OpenFailed:
      if (named) {
        report.Note(kCommand, OpenFailure(where, com, 0, OpenStatus::OpenFailed));
      } else {
        // Free at the survey, gone or taken by the time the scan reached it.
        report.Note(kCommand,
                    name + " skipped: " + OpenFailure(where, com, 0, OpenStatus::OpenFailed) +
                        " (it was free when the scan began)");
      }
      break;
    case DetectOutcome::NotFound:
      // A scan passes over silent ports without a word here; Run adds a single note if the whole
      // scan finds nothing.
      if (named) {
        report.Note(kCommand, "no module answered on " + name + " at any of the eight rates");
      }
      break;
  }
}

std::vector<int> PortsToScan(const DetectOptions& options, const PortLocations& where) {
  std::vector<int> numbers;
  // Named ports skip the survey, so one that is busy or missing still reaches DetectOnPort and is
  // reported as failing to open instead of dropping out of the list.
  if (Named(options)) {
    for (const std::string& port : options.link.ports) numbers.push_back(ParseComNumber(port));
    return numbers;
  }
  for (const SurveyedPort& port : SurveyPorts(where)) {
    if (port.availability.state == PortState::Available) numbers.push_back(port.info.number);
  }
  return numbers;
}

CommandReport Run(const DetectOptions& options) {
  CommandReport report;
  TraceLog trace;
  if (!StartTrace(kCommand, options.link, trace, report)) return report;
  const PortLocations where = PortLocations::Default();
  const std::vector<int> ports = PortsToScan(options, where);
  // Only a scan can get here: Named requires at least one port, and each named port yields a
  // number.
  if (ports.empty()) {
    report.Fail(kCommand, "no serial port can be opened (see: tolvane-config ports)", kExitUsage);
    return report;
  }
  const bool named = Named(options);
  Progress progress;
  int found = 0;
  bool openFailed = false;  // a port the user named could not be opened
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const int com : ports) {
    const std::string name = "com" + std::to_string(com);
    const DetectResult result =
        DetectOnPort(where, com, trace, options.pollsPerRate, [&](int baud) {
          progress.Show("detect: " + name + " at " + std::to_string(baud) + " baud...");
        });
    progress.Clear();
    // Checked before the result is used, because a stop may have cut this port's detection short;
    // its result is then left out of the report.
    if (StopRequested()) break;
    // A booting module does not count, so a named port in that state ends with kExitModule and a
    // script knows to try again.
    if (result.outcome == DetectOutcome::Found) ++found;
    if (result.outcome == DetectOutcome::OpenFailed && named) openFailed = true;
    list.push_back(FindingJson(name, result));
    AddFindingText(report, where, com, result, named);
  }
  if (StopRequested()) {
    report.Fail(kCommand, "stopped by " + StopSignalName() + "; the port is closed",
                StopExitStatus());
    return report;
  }
  if (options.json) {
    nlohmann::ordered_json document = JsonDocument();
    document["ports"] = list;
    // The notes on standard error stay; the lines on standard output give way to the document.
    report.out = JsonText(document) + "\n";
  }
  if (found == 0 && !named) {
    report.Note(kCommand, "no module answered on any port that can be opened");
  }
  // Named ports: the worst of them; a scan: whether it found any module.
  const bool allFound = found == static_cast<int>(ports.size());
  // For two named ports with one module found, found is 1 and ports.size() is 2, so the status is
  // kExitModule; had the other port failed to open, it would be kExitUsage. A scan of five ports
  // with one module found gives kExitOk.
  report.status = openFailed ? kExitUsage : (named ? allFound : found > 0) ? kExitOk : kExitModule;
  return report;
}

}  // namespace

CommandAction AddDetectCommand(CLI::App& program) {
  // Shared because the parser fills these fields only after this function has returned; the
  // action's copy of the pointer keeps them alive until it runs.
  auto options = std::make_shared<DetectOptions>();
  CLI::App* command =
      program.add_subcommand("detect", "Find the port and rate the module answers on");
  command->footer(
      "Find the module: on the given ports, or on every port that can be opened, try the eight "
      "rates, send \"+++\" and wait for the module to enter configuration mode; print the port "
      "and rate that answered (\"com2000 57600\"), then leave configuration mode again");
  AddPortOption(*command, options->link, false);
  // The wait adds up over the rates: with N = 5, a silent port costs at least 5 x 100 ms x 8 rates
  // = 4 s.
  command
      ->add_option("--polls-per-rate", options->pollsPerRate,
                   "Poll periods (100 ms) to wait for an answer at each rate; more finds a "
                   "slow module, at the cost of a longer scan")
      ->type_name("N")
      ->default_val(kDetectPollsPerRate)
      ->check(CLI::Range(1, kMaxDetectPollsPerRate));
  command->add_flag("--json", options->json, "Print what was found as JSON");
  AddTraceOptions(*command, options->link);
  // Run reads the options when the action is called, not when the command is registered, so it
  // sees the parsed values.
  return [options] { return Print(Run(*options)); };
}

}  // namespace tolvane::cli
