#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/CommandReport.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/ModuleDetect.h"
#include "cli/PortSurvey.h"
#include "cli/Printable.h"
#include "cli/Progress.h"
#include "cli/TraceLog.h"

namespace tolvane::cli {
namespace {

constexpr std::string_view kCommand = "detect";

struct DetectOptions {
  LinkOptions link;
  int pollsPerRate = kDetectPollsPerRate;
  bool json = false;
};

const char* OutcomeWord(DetectOutcome outcome) {
  switch (outcome) {
    case DetectOutcome::Found:
      return "found";
    case DetectOutcome::Booting:
      return "booting";
    case DetectOutcome::OpenFailed:
      return "open-failed";
    case DetectOutcome::NotFound:
      break;
  }
  return "not-found";
}

// One port's finding as a JSON object.
nlohmann::ordered_json FindingJson(const std::string& name, const DetectResult& result) {
  const bool answered =
      result.outcome == DetectOutcome::Found || result.outcome == DetectOutcome::Booting;
  return {{"port", name},
          {"state", OutcomeWord(result.outcome)},
          {"baud", answered ? nlohmann::ordered_json(result.baud) : nlohmann::ordered_json()}};
}

// One port's finding as text: its line on standard output (a module that answered) and, for a
// port the user named or a booting module, why it was not found on standard error.
void AddFindingText(CommandReport& report, const std::string& name, const DetectResult& result,
                    bool named) {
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
    case DetectOutcome::NotFound:
      if (named)
        report.Note(kCommand, "no module answered on " + name + " at any of the eight rates");
      break;
  }
}

std::vector<int> PortsToScan(const DetectOptions& options, const PortLocations& where) {
  if (!options.link.port.empty()) return {ParseComNumber(options.link.port)};
  std::vector<int> numbers;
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
  if (ports.empty()) {
    report.Fail(kCommand, "no serial port can be opened (see: tolvane-config ports)", kExitUsage);
    return report;
  }
  const bool named = !options.link.port.empty();
  Progress progress;
  int found = 0;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const int com : ports) {
    const std::string name = "com" + std::to_string(com);
    const DetectResult result =
        DetectOnPort(where, com, trace, options.pollsPerRate, [&](int baud) {
          progress.Show("detect: " + name + " at " + std::to_string(baud) + " baud...");
        });
    progress.Clear();
    if (result.outcome == DetectOutcome::OpenFailed) {
      // Only a port the user named can fail to open here; a scan takes the openable ones.
      report.Fail(kCommand, OpenFailure(where, com, 0, OpenStatus::OpenFailed), kExitUsage);
      return report;
    }
    if (result.outcome == DetectOutcome::Found) ++found;
    list.push_back(FindingJson(name, result));
    AddFindingText(report, name, result, named);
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
  report.status = found > 0 ? kExitOk : kExitModule;
  return report;
}

}  // namespace

CommandAction AddDetectCommand(CLI::App& program) {
  auto options = std::make_shared<DetectOptions>();
  CLI::App* command =
      program.add_subcommand("detect", "Find the port and rate the module answers on");
  command->footer(
      "Find the module: on the given port, or on every port that can be opened, try the eight "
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
  command->add_flag("--json", options->json, "Print what was found as JSON");
  AddTraceOptions(*command, options->link);
  return [options] { return Print(Run(*options)); };
}

}  // namespace tolvane::cli
