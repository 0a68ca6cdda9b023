/*
 * Changes a module's settings, either to words given on the command line (set) or to the values of
 * a profile (apply). Both actions turn their input into a list of SettingChoice and pass it to
 * Write, which runs WriteSettings on one port and converts the WriteResult into rows, an error
 * line and an exit status. Input common to all ports is read and checked before RunOnPorts starts,
 * so an error there leaves the modules untouched. With --dry-run, apply goes to PlanOnModule
 * instead and Write is not reached.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/ChangePlanReport.h"
#include "cli/CommandReport.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/FleetRun.h"
#include "cli/PortSurvey.h"
#include "cli/PortTargets.h"
#include "cli/Printable.h"
#include "cli/Profile.h"
#include "cli/Progress.h"
#include "cli/SettingWords.h"
#include "cli/SettingWriter.h"
#include "cli/StopSignals.h"
#include "cli/TraceLog.h"

// set and apply: apply is set with the values taken from a profile.
namespace tolvane::cli {
namespace {

struct SetOptions {
  LinkOptions link;
  std::vector<std::string> words;  // set: setting=value
  std::string file;                // apply: the profile
  bool json = false;
  bool dryRun = false;  // apply: only say what would change
};

const char* OutcomeWord(ChangeOutcome outcome) {
  // There is no default label, so compilers that check enum switches can point out a new outcome
  // left without a word. Failed leaves the switch and shares the final return.
  switch (outcome) {
    case ChangeOutcome::Changed:
      return "changed";
    case ChangeOutcome::Unchanged:
      return "unchanged";
    case ChangeOutcome::Unconfirmed:
      return "unconfirmed";
    case ChangeOutcome::NotSent:
      return "not sent";
    case ChangeOutcome::Failed:
      break;
  }
  return "failed";
}

std::string ChangesText(const std::vector<ChangeReport>& changes, bool withKey) {
  std::string lines;
  for (const ChangeReport& change : changes) {
    const auto shown = [&](const std::string& value) {
      return ShownOrUnknown(change.key, value, withKey);
    };
    std::string text;
    // An unchanged setting shows one value, as before and wanted agree; the others show "before ->
    // wanted".
    if (change.outcome == ChangeOutcome::Unchanged) {
      text = shown(change.wanted);
    } else {
      text = shown(change.before) + " -> " + shown(change.wanted);
    }
    // The value read back is printed only for Failed, where it tells what the module holds instead
    // of the wanted value.
    if (change.outcome == ChangeOutcome::Failed) text += ": read back " + shown(change.after);
    // A Changed row drops its detail here, while ChangesJson keeps it.
    if (change.outcome != ChangeOutcome::Changed && !change.detail.empty()) {
      text += " (" + change.detail + ")";
    }
    // The detail may quote the module's answer.
    lines += Padded(change.key, 10) + " " + Padded(OutcomeWord(change.outcome), 9) + " " +
             Printable(text) + "\n";
  }
  // The value text starts after 21 characters: for key "power" and outcome "changed", 5 and 2
  // spaces fill the widths 10 and 9, and each column is followed by one more space.
  return lines;
}

// The same as JSON: a value not known is null.
nlohmann::ordered_json ChangesJson(const std::vector<ChangeReport>& changes, bool withKey) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const ChangeReport& change : changes) {
    nlohmann::ordered_json row = {{"setting", change.key},
                                  {"outcome", OutcomeWord(change.outcome)},
                                  {"before", ShownOrNull(change.key, change.before, withKey)},
                                  {"wanted", ShownOrNull(change.key, change.wanted, withKey)},
                                  {"after", ShownOrNull(change.key, change.after, withKey)}};
    // The field is left out when empty, so readers of the JSON must treat "detail" as optional.
    if (!change.detail.empty()) row["detail"] = change.detail;
    rows.push_back(row);
  }
  return rows;
}

const char* ResultWord(WriteStatus status) {
  // PortError leaves the switch and shares the final return, as Failed does in OutcomeWord. These
  // words are part of the JSON output, so changing one affects whoever parses it.
  switch (status) {
    case WriteStatus::Done:
      return "done";
    case WriteStatus::NothingChanged:
      return "nothing-changed";
    case WriteStatus::Partial:
      return "partial";
    case WriteStatus::Stopped:
      return "stopped";
    case WriteStatus::NoAnswer:
      return "no-answer";
    case WriteStatus::InvalidValue:
      return "invalid-value";
    case WriteStatus::PortError:
      break;
  }
  return "port-error";
}

std::string ResultJson(const WriteResult& result, int com, const LinkOptions& link) {
  nlohmann::ordered_json document = JsonDocument(com, link.baud);
  document["result"] = ResultWord(result.status);
  // "error" is present only when there is a text for it, whatever the result; "changes" is always
  // present, if need be as an empty array.
  if (!result.error.empty()) document["error"] = result.error;
  document["changes"] = ChangesJson(result.changes, link.withKey);
  return JsonText(document) + "\n";
}

// Changes the module's settings to `choices` (already checked) and reports each.
CommandReport Write(std::string_view command, const LinkOptions& link,
                    const std::vector<SettingChoice>& choices, bool json) {
  CommandReport report;
  TraceLog trace;
  // On failure StartTrace has already put the error and status in `report`, and the port has not
  // been opened yet.
  if (!StartTrace(command, link, trace, report)) return report;
  const PortLocations where = PortLocations::Default();
  const int com = ParseComNumber(link.port);
  Progress progress;
  // `progress` is captured by reference and each step replaces the text with one such as "set:
  // <step>...". The command name tells set from apply.
  const WriteResult result = WriteSettings(
      {where, com, link.baud}, choices, trace,
      [&](const std::string& step) { progress.Show(std::string(command) + ": " + step + "..."); });
  // Cleared before the report is returned for printing, so no progress text is left in front of
  // it.
  progress.Clear();
  // Built for every status, so a run that was stopped or applied in part still shows the rows it
  // has.
  report.out = json ? ResultJson(result, com, link) : ChangesText(result.changes, link.withKey);
  // What went wrong beyond the rows, ahead of the verdict.
  const auto explained = [&](std::string_view verdict) {
    // With error "E" and verdict "nothing was changed" this gives "E; nothing was changed"; with
    // no error it gives the verdict alone.
    return result.error.empty() ? std::string(verdict) : result.error + "; " + std::string(verdict);
  };
  // Done keeps the report's initial status 0. Each other case sets its own: a module problem, a
  // partial change, a signal and a usage or port problem can be told apart by the exit status
  // constants used here.
  switch (result.status) {
    case WriteStatus::Done:
      break;
    case WriteStatus::NothingChanged:
      report.Fail(command, explained("nothing was changed"), kExitModule);
      break;
    case WriteStatus::Partial:
      report.Fail(command, explained("applied in part: not every setting is in force"),
                  kExitPartial);
      break;
    case WriteStatus::Stopped:
      // The exit status comes from the signal that stopped the run, not from a fixed constant, and
      // `result.error` is not printed on standard error.
      report.Fail(command, "stopped by " + StopSignalName() + "; the port is closed",
                  StopExitStatus());
      break;
    case WriteStatus::NoAnswer:
      report.Fail(command, result.error, kExitModule);
      break;
    case WriteStatus::InvalidValue:
      report.Fail(command, result.error + "; nothing was changed", kExitUsage);
      break;
    case WriteStatus::PortError:
      // When WriteSettings gave no reason, OpenFailure examines the port again to find one.
      report.Fail(command,
                  result.error.empty() ? OpenFailure(where, com, link.baud, OpenStatus::OpenFailed)
                                       : result.error,
                  kExitUsage);
      break;
  }
  return report;
}

}  // namespace

CommandAction AddSetCommand(CLI::App& program) {
  auto options = std::make_shared<SetOptions>();
  CLI::App* command = program.add_subcommand("set", "Change settings, then read them back");
  command->footer(
      "Change settings: every value is checked first and nothing is sent if one is invalid; "
      "then the module is read, only what differs is sent (the UART rate last, after which the "
      "port is reopened at the new rate), everything is read back and each setting reported "
      "as changed, unchanged or failed. The encryption code is printed as ****** unless "
      "--with-key is given");
  AddPortOption(*command, options->link, true);
  AddBaudOption(*command, options->link);
  command->add_option("SETTING=VALUE", options->words, SetValuesHelp())->required();
  command->add_flag("--json", options->json, "Print the report as JSON");
  AddTraceOptions(*command, options->link);
  return [options] {
    std::string error;
    // Taking the key from standard input comes before ParseChoices, which needs the finished
    // words. Both run once, so every port is given the same checked choices.
    if (!TakeKeyFromInput(options->words, std::cin, error)) {
      return Fail("set", error + "; nothing was sent", kExitUsage);
    }
    const auto choices = ParseChoices(options->words, error);
    if (!choices) return Fail("set", error + "; nothing was sent", kExitUsage);
    // The lambda borrows `choices` from this call's frame, so it may be used only until RunOnPorts
    // returns.
    return RunOnPorts("set", options->link, options->json, {}, [&](const LinkOptions& link) {
      return Print(Write("set", link, *choices, options->json));
    });
  };
}

CommandAction AddApplyCommand(CLI::App& program) {
  // The same options type as for set: apply fills `file` and `dryRun` and leaves `words` empty.
  auto options = std::make_shared<SetOptions>();
  CLI::App* command = program.add_subcommand("apply", "Give the module the settings of a profile");
  command->footer(
      "Give the module the settings of a profile FILE made by save: set with the profile's "
      "values. An encryption code left out of the profile is left as it is. With --dry-run "
      "the module is only read, and each setting reported as unchanged or as what would "
      "change; nothing is set");
  AddPortOption(*command, options->link, true);
  AddBaudOption(*command, options->link);
  command->add_option("FILE", options->file, "The profile to apply; - reads it from standard input")
      ->required();
  command->add_flag("--dry-run", options->dryRun,
                    "Read the module and say what would change, sending no setting");
  command->add_flag("--json", options->json, "Print the report as JSON");
  AddTraceOptions(*command, options->link);
  return [options] {
    // A profile named per port ({com}) is read for each port; any other is read once, before
    // a port is touched (standard input can be read but once).
    std::optional<Profile> shared;
    std::string error;
    // Exactly one of two paths loads the profile: here for a common file, or inside `apply` when
    // `shared` stays empty.
    if (!NamesEachPort(options->file)) {
      shared = LoadProfile(options->file, error);
      if (!shared) return Fail("apply", error + "; nothing was sent", kExitUsage);
    }
    const auto apply = [&options, &shared](const LinkOptions& link) {
      // Each call works on its own copy, so calls for different ports do not alter each other's
      // profile.
      std::optional<Profile> profile = shared;
      if (!profile) {
        std::string why;
        // `why` belongs to this call rather than reusing the outer `error`, as ports may be
        // handled at the same time. A file that fails to load ends this port's call only.
        profile = LoadProfile(ForPort(options->file, ParseComNumber(link.port)), why);
        if (!profile) return Fail("apply", why + "; nothing was sent", kExitUsage);
      }
      // PlanOnModule takes the same settings as Write would, so the plan and the real run start
      // from the same input.
      if (options->dryRun) {
        return Print(PlanOnModule("apply", link, profile->settings, options->json));
      }
      return Print(Write("apply", link, profile->settings, options->json));
    };
    return RunOnPorts("apply", options->link, options->json, {}, apply);
  };
}

}  // namespace tolvane::cli
