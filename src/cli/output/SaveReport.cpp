/*
 * Builds what save reports and decides whether a readout can be kept at all. Unsaveable names the
 * obstacle, or returns an empty string; SaveReport turns a finished outcome into text and JSON,
 * where an empty failure means success.
 */
#include "cli/output/SaveReport.h"

#include "cli/output/Json.h"
#include "cli/text/Printable.h"
#include "cli/words/CommandNames.h"
#include "cli/words/PortWords.h"

namespace tolvane::cli {

// Stops at the first obstacle in the readout's order. An unsupported setting without a note is no
// obstacle, but one unknown setting blocks the whole save.
std::string Unsaveable(const ModuleReadout& readout) {
  for (const SettingReport& setting : readout.settings) {
    if (setting.status == SettingStatus::Unknown) {
      return "nothing saved: " + setting.key + " is unknown (" + setting.logLine + ")";
    }
    if (!setting.note.empty()) {
      return "nothing saved: " + setting.key + " " + setting.value + " is " + setting.note +
             ", which no profile can hold";
    }
  }
  return {};
}

// "saved" starts as false and SaveReport sets it to true only past the failure branch, so a run
// that ends early never claims a saved profile.
nlohmann::ordered_json UnsavedDocument(const PortId& port, int baud) {
  nlohmann::ordered_json document = JsonDocument(kSaveCommand, port, baud, "done");
  document["saved"] = false;
  return document;
}

Report SaveReport(const PortId& port, int baud, const SaveOutcome& outcome) {
  Report report{.command = std::string(kSaveCommand), .port = port, .baud = baud};
  report.document = UnsavedDocument(port, baud);
  if (!outcome.failure.empty()) {
    // fileFailed counts only together with a failure text. It separates a file error, with the
    // usage status, from a readout that could not be kept, with the module status.
    report.document["result"] = outcome.fileFailed ? "file-error" : "incomplete";
    if (outcome.fileFailed) {
      report.Fail(Verdict::Error, kExitUsage, outcome.failure);
    } else {
      report.Fail(Verdict::Failed, kExitModule, outcome.failure);
    }
    return report;
  }
  const Profile& profile = outcome.profile;
  if (outcome.file == kStandardStream) {
    // The profile alone: standard output may be piped on.
    report.lines.push_back(ProfileText(profile));
    report.lines.back().pop_back();  // its last line end is the printer's
  } else {
    report.lines.push_back("saved " + std::to_string(profile.settings.size()) + " settings of " +
                           port.Name() + " to " + Printable(outcome.file));
  }
  report.document["saved"] = true;
  report.document["file"] = outcome.file;
  report.document["settings"] = profile.settings.size();
  report.document["keyOmitted"] = profile.keyOmitted;
  if (profile.keyOmitted) {
    report.notes.push_back("the encryption code is not in the profile (add --with-key to keep it)");
    report.document["notes"] = report.notes;
  }
  return report;
}

}  // namespace tolvane::cli
