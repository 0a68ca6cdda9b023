/*
 * Reads a module and keeps its settings as a profile, in a file or on standard output. The action
 * first refuses option pairs that would spoil standard output, then RunOnPorts calls Run for one
 * port at a time of its list or several at once. Run reads the module, lets Unsaveable veto an
 * incomplete readout, and only then builds and writes the profile, so a failed read leaves an
 * existing file alone.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/CommandReport.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/FleetRun.h"
#include "cli/LinkSession.h"
#include "cli/ModuleReadout.h"
#include "cli/NoAnswer.h"
#include "cli/PortSurvey.h"
#include "cli/PortTargets.h"
#include "cli/Printable.h"
#include "cli/Profile.h"
#include "cli/Progress.h"
#include "cli/ReadReport.h"
#include "cli/TraceLog.h"

namespace tolvane::cli {
namespace {

constexpr std::string_view kCommand = "save";

struct SaveOptions {
  LinkOptions link;
  std::string file;
  bool json = false;
};

// What save did with a readout: the profile's place and size, or why nothing was saved.
std::string SavedJson(const LinkOptions& link, const std::string& file, const Profile* profile,
                      const std::string& failure) {
  nlohmann::ordered_json document = JsonDocument(ParseComNumber(link.port), link.baud);
  // A null `profile` selects the failure form, {"saved": false, "error": ...}; otherwise `failure`
  // is ignored and the file, count and key flag are given.
  document["saved"] = profile != nullptr;
  if (profile == nullptr) {
    document["error"] = failure;
  } else {
    document["file"] = file;
    document["settings"] = profile->settings.size();
    document["keyOmitted"] = profile->keyOmitted;
  }
  return JsonText(document) + "\n";
}

// Why a readout cannot be saved; empty when it can.
std::string Unsaveable(const ModuleReadout& readout, int com, int baud) {
  if (!readout.answered) return NoAnswerMessage(readout, com, baud);
  // Only Unknown blocks saving; a setting with another status, such as Unsupported, passes. The
  // first unknown one in readout order is named and the rest are not looked at.
  for (const SettingReport& setting : readout.settings) {
    if (setting.status == SettingStatus::Unknown) {
      return "nothing saved: " + setting.key + " is unknown (" + setting.logLine + ")";
    }
  }
  return {};
}

CommandReport Run(const SaveOptions& options, const LinkOptions& link) {
  CommandReport report;
  const std::optional<ModuleReadout> read =
      ReadModuleOnPort(kCommand, link, "save: reading ", report);
  if (!read) return report;
  const int com = ParseComNumber(link.port);
  // The name made for this port is the one written and reported; `options.file` stays as typed,
  // for the comparison with kStandardStream below.
  const std::string file = ForPort(options.file, com);
  const std::string failure = Unsaveable(*read, com, link.baud);
  if (!failure.empty()) {
    // With --json the reason appears in the document as well as on standard error; without it
    // standard output stays empty.
    if (options.json) report.out = SavedJson(link, file, nullptr, failure);
    report.Fail(kCommand, failure, kExitModule);
    return report;
  }
  const Profile profile = ProfileFromReadout(*read, link.withKey);
  std::string error;
  // The order matters: the stream case comes first so that SaveProfile is not handed its name, and
  // the "saved" reports come last so that they are built only once the file has been written.
  if (options.file == kStandardStream) {
    report.out = ProfileText(profile);  // the profile alone: standard output may be piped on
  } else if (!SaveProfile(profile, file, error)) {
    report.Fail(kCommand, error, kExitUsage);
    return report;
  } else if (options.json) {
    report.out = SavedJson(link, file, &profile, {});
  } else {
    report.out = "saved " + std::to_string(profile.settings.size()) + " settings of com" +
                 std::to_string(com) + " to " + Printable(file) + "\n";
  }
  // A note goes to standard error and leaves the status at 0, so it neither mixes with a piped
  // profile nor turns a good save into a failure.
  if (profile.keyOmitted) {
    report.Note(kCommand, "the encryption code is not in the profile (add --with-key to keep it)");
  }
  return report;
}

}  // namespace

CommandAction AddSaveCommand(CLI::App& program) {
  auto options = std::make_shared<SaveOptions>();
  CLI::App* command =
      program.add_subcommand("save", "Save the module's settings in a JSON profile");
  command->footer(
      "Read the module and keep its settings in a JSON profile FILE, to be applied to this or "
      "another module with apply. The encryption code goes into the profile only with "
      "--with-key, and a profile holding a code is readable by its owner only");
  AddPortOption(*command, options->link, true);
  AddBaudOption(*command, options->link);
  command->add_option("FILE", options->file, "The profile to write; - writes it to standard output")
      ->required();
  command->add_flag("--json", options->json,
                    "Print what was saved as JSON (not with FILE -, where the profile itself is "
                    "printed)");
  AddTraceOptions(*command, options->link);
  return [options] {
    // Checked ahead of RunOnPorts, so that a refused combination ends the command before a port is
    // opened.
    if (options->file == kStandardStream) {
      if (options->json) {
        return Fail(kCommand, "--json and FILE - both print on standard output; choose one",
                    kExitUsage);
      }
      // Profiles of several modules printed one after another would not form a single JSON
      // document.
      if (SeveralPorts(options->link.ports)) {
        return Fail(kCommand, "FILE - prints the profile of one module: name one port", kExitUsage);
      }
    }
    return RunOnPorts(kCommand, options->link, options->json, {options->file},
                      [options](const LinkOptions& link) { return Print(Run(*options, link)); });
  };
}

}  // namespace tolvane::cli
