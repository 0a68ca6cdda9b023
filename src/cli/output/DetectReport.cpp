/*
 * Reports a detect run: each finding gives a JSON entry, a text line if a module answered, and a
 * note if there is something to say. Whether the user named the ports or a scan picked them
 * decides if a port without a module is a failure or may pass in silence. The exit status is taken
 * from the whole list afterwards, and the verdict follows from that status.
 */
#include "cli/output/DetectReport.h"

#include <algorithm>

#include "cli/output/Json.h"
#include "cli/platform/PortCheck.h"
#include "cli/words/CommandNames.h"
#include "cli/words/PortWords.h"

namespace tolvane::cli {
namespace {

const char* DetectStateWord(DetectOutcome outcome) {
  switch (outcome) {
    case DetectOutcome::Found:
      return "found";
    case DetectOutcome::Booting:
      return "booting";
    case DetectOutcome::OpenFailed:
      return "unavailable";
    case DetectOutcome::NotFound:
      break;
  }
  return "not-found";
}

bool Answered(DetectOutcome outcome) {
  return outcome == DetectOutcome::Found || outcome == DetectOutcome::Booting;
}

// What the finding adds on standard error, and whether it is a failure of a port named.
struct Said {
  std::string text;
  bool failure = false;
};

// An empty text means there is nothing to add. Only the returns that give a second value mark a
// failure, and both are reached for named ports alone.
Said SaidOf(const Finding& finding, bool named, int pollsPerRate) {
  const std::string name = finding.port.Name();
  const DetectResult& result = finding.result;
  switch (result.outcome) {
    case DetectOutcome::Found:
      return {};
    case DetectOutcome::Booting:
      return {name + " at " + std::to_string(result.baud) +
              " baud: the module is still booting; try again in a moment"};
    case DetectOutcome::OpenFailed: {
      const std::string failure = OpenFailure(result.openFailure, finding.port, 0);
      // Free at the survey, gone or taken by the time the scan reached it.
      if (!named) return {name + " skipped: " + failure + " (it was free when the scan began)"};
      return {failure, true};
    }
    case DetectOutcome::NotFound:
      break;
  }
  // A scan expects ports with no module, so there only a late-answer hint is worth a note. For a
  // named port the silence itself is reported, with the hint in brackets.
  const std::string late = LateAnswerHint(result, pollsPerRate);
  if (!named) return {late.empty() ? std::string() : name + ": " + late};
  return {"no module answered on " + name + " at any of the eight rates" +
              (late.empty() ? std::string() : " (" + late + ")"),
          true};
}

nlohmann::ordered_json FindingJson(const Finding& finding, const Said& said) {
  const DetectResult& result = finding.result;
  // The baud key is present in every entry and is null when no module answered.
  nlohmann::ordered_json entry{
      {"port", finding.port.Name()},
      {"state", DetectStateWord(result.outcome)},
      {"baud",
       Answered(result.outcome) ? nlohmann::ordered_json(result.baud) : nlohmann::ordered_json()}};
  if (said.text.empty()) return entry;
  // A scanned port that could not be opened is no failure of the command, yet its text still goes
  // under "error" to match the "unavailable" state. Notes are left for booting modules and
  // late-answer hints.
  if (said.failure || result.outcome == DetectOutcome::OpenFailed) {
    entry["error"] = said.text;
  } else {
    entry["notes"] = nlohmann::ordered_json::array({said.text});
  }
  return entry;
}

// A named port that cannot be opened outranks everything else, even modules found on the other
// ports.
int Status(const std::vector<Finding>& findings, bool named) {
  const auto count = [&](DetectOutcome outcome) {
    return std::count_if(findings.begin(), findings.end(),
                         [&](const Finding& finding) { return finding.result.outcome == outcome; });
  };
  if (named && count(DetectOutcome::OpenFailed) > 0) return kExitUsage;
  // Booting does not count as found. With two ports found and one booting, named ports compare 2
  // with 3 and give kExitModule, while a scan needs only one and gives kExitOk.
  const auto found = static_cast<size_t>(count(DetectOutcome::Found));
  // Named ports: every one must have a module; a scan: any will do.
  const bool ok = named ? found == findings.size() : found > 0;
  return ok ? kExitOk : kExitModule;
}

}  // namespace

Report DetectReport(const std::vector<Finding>& findings, bool named, int pollsPerRate) {
  Report report{.command = std::string(kDetectCommand)};
  report.document = JsonDocument(kDetectCommand);
  report.document["result"] = "done";
  nlohmann::ordered_json ports = nlohmann::ordered_json::array();
  for (const Finding& finding : findings) {
    const DetectResult& result = finding.result;
    if (Answered(result.outcome)) {
      report.lines.push_back(finding.port.Name() + " " + std::to_string(result.baud) +
                             (result.outcome == DetectOutcome::Booting ? " booting" : ""));
    }
    const Said said = SaidOf(finding, named, pollsPerRate);
    if (!said.text.empty()) report.notes.push_back(said.text);
    ports.push_back(FindingJson(finding, said));
  }
  report.document["ports"] = ports;
  report.status = Status(findings, named);
  if (report.status != kExitOk) {
    report.verdict = report.status == kExitUsage ? Verdict::Error : Verdict::Failed;
  }
  // This also holds for an empty list, so a scan that had no port to try still says why it printed
  // nothing.
  if (!named && std::none_of(findings.begin(), findings.end(), [](const Finding& finding) {
        return finding.result.outcome == DetectOutcome::Found;
      })) {
    report.notes.push_back("no module answered on any port that can be opened");
  }
  return report;
}

}  // namespace tolvane::cli
