/*
 * Reports what a write would do, worked out from a readout and the chosen settings. A readout that
 * UnreadReport turns into a report of its own ends the work there, and a plan with a problem ends
 * it before any row is made. Otherwise each planned step gives a text line and a JSON row, under a
 * headline that counts the steps to be sent.
 */
#include "cli/output/PlanReport.h"

#include <algorithm>

#include "cli/output/Json.h"
#include "cli/output/ReadReport.h"
#include "cli/output/ShownValues.h"
#include "cli/session/ChangePlan.h"
#include "cli/text/Printable.h"

namespace tolvane::cli {
namespace {

// As the text's column shows it; JSON writes the same with a hyphen.
std::string PlanWord(const PlannedSetting& step, bool json) {
  // `send` is tested first, so a step that is not sent reads "unchanged" whatever `differs` says.
  // Sent without differing is a resend: the value already matches, but another change in the plan
  // would move it.
  if (!step.send) return "unchanged";
  if (step.differs) return json ? "would-change" : "would change";
  return json ? "would-resend" : "would resend";
}

// Resends count as well: with two settings that differ and one resent out of six, the headline's
// number is 3.
size_t Sent(const ChangePlan& plan) {
  return static_cast<size_t>(std::count_if(plan.settings.begin(), plan.settings.end(),
                                           [](const PlannedSetting& step) { return step.send; }));
}

std::string PlanLine(const PlannedSetting& step, bool withKey) {
  const std::string& key = step.choice.key;
  const std::string wanted = ShownOrUnknown(key, step.choice.value, withKey);
  std::string change = wanted;
  // The arrow appears only when the value differs; a resend shows the wanted value alone, followed
  // by its reason.
  if (step.differs) change = ShownOrUnknown(key, step.before, withKey) + " -> " + wanted;
  if (step.send && !step.differs) change += " (the band or bandwidth change moves it)";
  return Padded(key, 10) + " " + Padded(PlanWord(step, false), 12) + " " + Printable(change);
}

nlohmann::ordered_json PlanJson(const PlannedSetting& step, bool withKey) {
  const std::string& key = step.choice.key;
  return {{"setting", key},
          {"outcome", PlanWord(step, true)},
          {"before", ShownOrNull(key, step.before, withKey)},
          {"wanted", ShownOrNull(key, step.choice.value, withKey)}};
}

}  // namespace

Report PlanReport(std::string_view command, const PortReadout& read, const PortId& port, int baud,
                  const std::vector<SettingChoice>& choices, bool withKey) {
  nlohmann::ordered_json document = JsonDocument(command, port, baud, "done");
  // Set before UnreadReport is given the document, so the mark is already there on that path too.
  document["dryRun"] = true;
  if (std::optional<Report> unread = UnreadReport(command, read, port, baud, false, document)) {
    return *unread;
  }
  Report report{
      .command = std::string(command), .port = port, .baud = baud, .document = std::move(document)};
  report.document["answered"] = true;
  const ChangePlan plan = PlanChanges(read.readout, choices);
  if (!plan.problem.empty()) {
    // Replaces the "done" the document was created with; this path returns without a "changes"
    // array.
    report.document["result"] = "invalid-value";
    report.Fail(Verdict::Error, kExitUsage, plan.problem + "; apply would send nothing");
    return report;
  }
  report.headline = "apply would change " + std::to_string(Sent(plan)) + " of " +
                    Counted(plan.settings.size(), "setting");
  report.headlineAsLabel = true;
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const PlannedSetting& step : plan.settings) {
    report.lines.push_back(PlanLine(step, withKey));
    rows.push_back(PlanJson(step, withKey));
  }
  report.document["changes"] = rows;
  return report;
}

}  // namespace tolvane::cli
