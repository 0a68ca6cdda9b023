/*
 * Compares a module with a profile without changing the module. The action loads the profile once,
 * then RunOnPorts calls Run per port with that same profile. Run reads the module, has Differences
 * filter the plan that PlanChanges makes, and renders the resulting list as a table or JSON. The
 * list also decides the exit status: empty means 0, anything else kExitModule.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/ChangePlanReport.h"
#include "cli/CommandReport.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/FleetRun.h"
#include "cli/ModuleReadout.h"
#include "cli/NoAnswer.h"
#include "cli/PortSurvey.h"
#include "cli/Printable.h"
#include "cli/Profile.h"
#include "cli/ReadReport.h"
#include "cli/SettingWriter.h"

// verify: whether the module's settings are those of a profile.
namespace tolvane::cli {
namespace {

constexpr std::string_view kCommand = "verify";

struct VerifyOptions {
  LinkOptions link;
  std::string file;
  bool json = false;
};

// One setting where the module and the profile disagree.
struct Difference {
  std::string key;
  std::string module;  // empty when not known
  std::string profile;
};

// What the module has of a setting when it is not a value: "unknown" or "not supported".
std::string ModuleText(const ModuleReadout& readout, const Difference& difference, bool withKey) {
  // Find may give null for a setting absent from the readout; such a setting takes the
  // ShownOrUnknown path like one with an empty value.
  const SettingReport* setting = readout.Find(difference.key);
  // Tested before the value is looked at, so that a setting the module lacks is told apart from
  // one whose reading failed.
  if (setting != nullptr && setting->status == SettingStatus::Unsupported) return "not supported";
  return ShownOrUnknown(difference.key, difference.module, withKey);
}

// The profile's settings the module does not have, in the order apply would send them. The
// comparison is apply's: what apply would find different is a difference.
std::vector<Difference> Differences(const ModuleReadout& readout, const Profile& profile) {
  std::vector<Difference> differences;
  // The plan is only computed here, not sent. Using `differs` from it keeps verify and apply from
  // disagreeing about equal values that are written differently.
  for (const PlannedSetting& step : PlanChanges(readout, profile.settings).settings) {
    if (step.differs) differences.push_back({step.choice.key, step.before, step.choice.value});
  }
  return differences;
}

std::string VerdictLine(int com, size_t differing, size_t compared) {
  // For port 5 and 7 settings compared, no difference gives "com5 matches the profile (7
  // settings)", and two give "com5 differs from the profile in 2 of 7 settings".
  const std::string port = "com" + std::to_string(com);
  if (differing == 0) {
    return port + " matches the profile (" + Counted(compared, "setting") + ")\n";
  }
  return port + " differs from the profile in " + std::to_string(differing) + " of " +
         Counted(compared, "setting") + "\n";
}

std::string DifferencesText(const ModuleReadout& readout, const std::vector<Difference>& list,
                            int com, size_t compared, bool withKey) {
  std::string text = VerdictLine(com, list.size(), compared);
  // A match prints the verdict alone, without a table header.
  if (list.empty()) return text;
  // The header uses the same widths, 10 and 14, as the rows below; change them together. A module
  // value longer than 14 characters is not cut but pushes the profile's value to the right.
  text += Padded("SETTING", 10) + " " + Padded("MODULE", 14) + " PROFILE\n";
  for (const Difference& difference : list) {
    text += Padded(difference.key, 10) + " " +
            Padded(Printable(ModuleText(readout, difference, withKey)), 14) + " " +
            Printable(ShownValue(difference.key, difference.profile, withKey)) + "\n";
  }
  return text;
}

std::string DifferencesJson(const ModuleReadout& readout, const std::vector<Difference>& list,
                            const LinkOptions& link, size_t compared) {
  nlohmann::ordered_json document = JsonDocument(ParseComNumber(link.port), link.baud);
  // Always true here because Run sends a silent module to UnansweredJson and returns before this
  // function is called.
  document["answered"] = true;
  document["matches"] = list.empty();
  document["compared"] = compared;
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const Difference& difference : list) {
    const SettingReport* setting = readout.Find(difference.key);
    // A setting missing from the readout is reported with the status Unknown, so "moduleStatus" is
    // filled in every row.
    const SettingStatus status = setting != nullptr ? setting->status : SettingStatus::Unknown;
    // The module's value can be null, as it may not be known; the profile's side has a value in
    // each row and goes through ShownValue. Both are masked unless `withKey` is set.
    rows.push_back({{"setting", difference.key},
                    {"module", ShownOrNull(difference.key, difference.module, link.withKey)},
                    {"moduleStatus", StatusWord(status)},
                    {"profile", ShownValue(difference.key, difference.profile, link.withKey)}});
  }
  document["differences"] = rows;
  return JsonText(document) + "\n";
}

CommandReport Run(const VerifyOptions& options, const LinkOptions& link, const Profile& profile) {
  CommandReport report;
  const std::optional<ModuleReadout> read =
      ReadModuleOnPort(kCommand, link, "verify: reading ", report);
  if (!read) return report;
  const int com = ParseComNumber(link.port);
  // Handled before comparing: a module that did not answer has no values to compare, and listing
  // its settings as differences would hide the real cause.
  if (!read->answered) {
    const std::string why = NoAnswerMessage(*read, com, link.baud);
    if (options.json) report.out = UnansweredJson(com, link.baud, why);
    report.Fail(kCommand, why, kExitModule);
    return report;
  }
  const std::vector<Difference> differences = Differences(*read, profile);
  // Counts the profile's settings, not the module's, so it is the total that the number of
  // differences is measured against.
  const size_t compared = profile.settings.size();
  report.out = options.json ? DifferencesJson(*read, differences, link, compared)
                            : DifferencesText(*read, differences, com, compared, link.withKey);
  // Added whether or not the rest matches, and without touching the status: a match can therefore
  // still be 0 while the code was left uncompared.
  if (profile.keyOmitted) {
    report.Note(kCommand, "the profile holds no encryption code: the module's was not compared");
  }
  // Set directly instead of through Fail, because the differences are already on standard output
  // and need no error line. The status is the same as for a silent module, so a script tells them
  // apart by the output.
  if (!differences.empty()) report.status = kExitModule;
  return report;
}

}  // namespace

CommandAction AddVerifyCommand(CLI::App& program) {
  auto options = std::make_shared<VerifyOptions>();
  CLI::App* command =
      program.add_subcommand("verify", "Check that the module has the settings of a profile");
  command->footer(
      "Read the module and compare each setting of a profile FILE made by save with it. Exit "
      "status 0 when every one matches, 1 when one differs (each is listed with the module's "
      "and the profile's value) or the module cannot be read. Nothing is set. The encryption "
      "code is shown as ****** unless --with-key is given; one left out of the profile is not "
      "compared");
  AddPortOption(*command, options->link, true);
  AddBaudOption(*command, options->link);
  command
      ->add_option("FILE", options->file, "The profile to compare; - reads it from standard input")
      ->required();
  command->add_flag("--json", options->json, "Print the comparison as JSON");
  AddTraceOptions(*command, options->link);
  return [options] {
    std::string error;
    // Loaded before any port is used: a bad profile stops the command early, and standard input,
    // which can be read only once, serves all ports.
    const std::optional<Profile> profile = LoadProfile(options->file, error);
    if (!profile) return Fail(kCommand, error + "; nothing was sent", kExitUsage);
    // `profile` is borrowed by reference and not copied per port; Run takes it as const, so calls
    // for several ports can share it.
    return RunOnPorts(kCommand, options->link, options->json, {}, [&](const LinkOptions& link) {
      return Print(Run(*options, link, *profile));
    });
  };
}

}  // namespace tolvane::cli
