/*
 * Turns a dry run into a report: PlanOnModule reads the module, has PlanChanges compare the
 * readout with the wanted settings, and renders the plan as text or JSON. Values pass through
 * ShownOrUnknown or ShownOrNull on their way out, which keep an unknown value apart from a known
 * one and pass `withKey` on for masking. With JSON asked for, a silent module and a refused plan
 * still produce a document, beside the failure noted in the report.
 */
#include "cli/ChangePlanReport.h"

#include <nlohmann/json.hpp>

#include "cli/CommandSupport.h"
#include "cli/NoAnswer.h"
#include "cli/PortSurvey.h"
#include "cli/Printable.h"
#include "cli/SettingWriter.h"

namespace tolvane::cli {
namespace {

// `send` is tested first, so `differs` only chooses between the two words for a setting that would
// be sent.
const char* PlanWord(const PlannedSetting& step, bool json) {
  if (!step.send) return "unchanged";
  if (step.differs) return json ? "would-change" : "would change";
  return json ? "would-resend" : "would resend";
}

// Counts resends as well as changes: one changed setting, one resent and one unchanged give 2 of
// 3.
size_t Sent(const ChangePlan& plan) {
  size_t sent = 0;
  for (const PlannedSetting& step : plan.settings) sent += step.send ? 1 : 0;
  return sent;
}

std::string PlanText(const ChangePlan& plan, int com, bool withKey) {
  std::string text = "com" + std::to_string(com) + ": apply would change " +
                     std::to_string(Sent(plan)) + " of " +
                     Counted(plan.settings.size(), "setting") + "\n";
  for (const PlannedSetting& step : plan.settings) {
    const std::string& key = step.choice.key;
    const std::string wanted = ShownOrUnknown(key, step.choice.value, withKey);
    std::string change = wanted;
    if (step.differs) change = ShownOrUnknown(key, step.before, withKey) + " -> " + wanted;
    if (step.send && !step.differs) change += " (the band or bandwidth change moves it)";
    text +=
        Padded(key, 10) + " " + Padded(PlanWord(step, false), 12) + " " + Printable(change) + "\n";
  }
  return text;
}

std::string PlanJson(const ChangePlan& plan, int com, int baud, bool withKey) {
  nlohmann::ordered_json document = JsonDocument(com, baud);
  document["answered"] = true;
  document["dryRun"] = true;
  // A refused plan ends the document here, with "error" and no "changes", though "answered" stays
  // true because the module was read.
  if (!plan.problem.empty()) {
    document["error"] = plan.problem;
    return JsonText(document) + "\n";
  }
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const PlannedSetting& step : plan.settings) {
    const std::string& key = step.choice.key;
    rows.push_back({{"setting", key},
                    {"outcome", PlanWord(step, true)},
                    {"before", ShownOrNull(key, step.before, withKey)},
                    {"wanted", ShownOrNull(key, step.choice.value, withKey)}});
  }
  document["changes"] = rows;
  return JsonText(document) + "\n";
}

}  // namespace

std::string ShownOrUnknown(std::string_view key, const std::string& value, bool withKey) {
  // An empty string stands for a value not known; testing it first keeps ShownValue for real
  // values.
  return value.empty() ? std::string("unknown") : ShownValue(key, value, withKey);
}

nlohmann::ordered_json ShownOrNull(std::string_view key, const std::string& value, bool withKey) {
  // A default-constructed JSON value is null, which a script can tell from any string.
  return value.empty() ? nlohmann::ordered_json()
                       : nlohmann::ordered_json(ShownValue(key, value, withKey));
}

std::string UnansweredJson(int com, int baud, const std::string& error) {
  nlohmann::ordered_json document = JsonDocument(com, baud);
  document["answered"] = false;
  document["error"] = error;
  return JsonText(document) + "\n";
}

CommandReport PlanOnModule(std::string_view command, const LinkOptions& link,
                           const std::vector<SettingChoice>& choices, bool json) {
  CommandReport report;
  const std::optional<ModuleReadout> read =
      ReadModuleOnPort(command, link, std::string(command) + " --dry-run: reading ", report);
  if (!read) return report;
  const int com = ParseComNumber(link.port);
  if (!read->answered) {
    const std::string why = NoAnswerMessage(*read, com, link.baud);
    if (json) report.out = UnansweredJson(com, link.baud, why);
    report.Fail(command, why, kExitModule);
    return report;
  }
  const ChangePlan plan = PlanChanges(*read, choices);
  // Set before the problem is checked, so that a refused plan still gets its JSON document; the
  // text form is built only for a plan that holds.
  if (json) report.out = PlanJson(plan, com, link.baud, link.withKey);
  if (!plan.problem.empty()) {
    report.Fail(command, plan.problem + "; apply would send nothing", kExitUsage);
    return report;
  }
  if (!json) report.out = PlanText(plan, com, link.withKey);
  return report;
}

}  // namespace tolvane::cli
