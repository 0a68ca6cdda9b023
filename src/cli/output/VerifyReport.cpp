/*
 * Compares a module's readout with a profile and reports each setting that differs. A read that
 * failed is left to UnreadReport; otherwise Differences takes the comparison from PlanChanges, so
 * verify and apply agree on what counts as different. The headline, the table, the JSON rows and
 * the exit status all follow from that one list.
 */
#include "cli/output/VerifyReport.h"

#include "cli/output/Json.h"
#include "cli/output/ReadReport.h"
#include "cli/output/ShownValues.h"
#include "cli/session/ChangePlan.h"
#include "cli/text/Printable.h"
#include "cli/words/CommandNames.h"
#include "cli/words/SettingWords.h"

namespace tolvane::cli {
namespace {

// One setting where the module and the profile disagree.
struct Difference {
  std::string key;
  std::string module;  // empty when not known
  std::string profile;
};

// The profile's settings the module does not have, in the order apply would send them. The
// comparison is apply's: what apply would find different is a difference.
std::vector<Difference> Differences(const ModuleReadout& readout, const Profile& profile) {
  std::vector<Difference> differences;
  // The plan is used only for its comparison; nothing is sent to the module here.
  for (const PlannedSetting& step : PlanChanges(readout, profile.settings).settings) {
    if (step.differs) differences.push_back({step.choice.key, step.before, step.choice.value});
  }
  return differences;
}

// A setting the readout has no entry for counts as unknown, so a null pointer is never followed.
SettingStatus ModuleStatus(const ModuleReadout& readout, const Difference& difference) {
  const SettingReport* setting = readout.Find(difference.key);
  return setting != nullptr ? setting->status : SettingStatus::Unknown;
}

// What the module has of a setting when it is not a value: "unknown" or "not supported".
std::string ModuleText(const ModuleReadout& readout, const Difference& difference, bool withKey) {
  // Asked before the value: ShownOrUnknown sees only an empty string and would call an unsupported
  // setting "unknown".
  if (ModuleStatus(readout, difference) == SettingStatus::Unsupported) return "not supported";
  return ShownOrUnknown(difference.key, difference.module, withKey);
}

// Reads on from the port's name. 2 of 7 gives "differs from the profile in 2 of 7 settings"; 0 of
// 1 gives "matches the profile (1 setting)".
std::string VerdictLine(size_t differing, size_t compared) {
  if (differing == 0) return "matches the profile (" + Counted(compared, "setting") + ")";
  return "differs from the profile in " + std::to_string(differing) + " of " +
         Counted(compared, "setting");
}

}  // namespace

Report VerifyReport(const PortReadout& read, const PortId& port, int baud, const Profile& profile,
                    bool withKey) {
  nlohmann::ordered_json document = JsonDocument(kVerifyCommand, port, baud, "matches");
  // Gets a copy of the document, because the original is moved into the report further down.
  if (std::optional<Report> unread =
          UnreadReport(kVerifyCommand, read, port, baud, false, document)) {
    return *unread;
  }
  const ModuleReadout& readout = read.readout;
  const std::vector<Difference> differences = Differences(readout, profile);
  // Counts the profile's settings, not the module's: what the profile leaves out plays no part in
  // the total.
  const size_t compared = profile.settings.size();
  Report report{.command = std::string(kVerifyCommand),
                .port = port,
                .baud = baud,
                .document = std::move(document)};
  report.headline = VerdictLine(differences.size(), compared);
  if (!differences.empty()) {
    // Set directly and not through Fail: a difference is a result, not an error, so the error
    // stays empty and no error line is printed, yet the status still tells a script.
    report.verdict = Verdict::Differs;
    report.status = kExitModule;
    report.lines.push_back(Padded("SETTING", 10) + " " + Padded("MODULE", 14) + " PROFILE");
  }
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const Difference& difference : differences) {
    // The comparison has already run on the plain values; withKey changes only how both sides are
    // shown, not whether they differ.
    report.lines.push_back(Padded(difference.key, 10) + " " +
                           Padded(Printable(ModuleText(readout, difference, withKey)), 14) + " " +
                           Printable(ShownValue(difference.key, difference.profile, withKey)));
    // "module" is null when the value is not known, and "moduleStatus" then tells an unsupported
    // setting from one that could not be read.
    rows.push_back({{"setting", difference.key},
                    {"module", ShownOrNull(difference.key, difference.module, withKey)},
                    {"moduleStatus", StatusWord(ModuleStatus(readout, difference))},
                    {"profile", ShownValue(difference.key, difference.profile, withKey)}});
  }
  report.document["result"] = differences.empty() ? "matches" : "differs";
  report.document["answered"] = true;
  report.document["matches"] = differences.empty();
  report.document["compared"] = compared;
  report.document["differences"] = rows;
  // A match then says nothing about the encryption code, so the note makes that plain without
  // changing the status.
  if (profile.keyOmitted) {
    report.notes.push_back("the profile holds no encryption code: the module's was not compared");
  }
  if (!report.notes.empty()) report.document["notes"] = report.notes;
  return report;
}

}  // namespace tolvane::cli
