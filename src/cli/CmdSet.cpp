#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <memory>

#include "cli/CommandOutput.h"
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
};

const char* OutcomeWord(ChangeOutcome outcome) {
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

void PrintChanges(const std::vector<ChangeReport>& changes, bool withKey) {
  for (const ChangeReport& change : changes) {
    const auto shown = [&](const std::string& value) {
      return value.empty() ? std::string("unknown") : ShownValue(change.key, value, withKey);
    };
    std::string text;
    if (change.outcome == ChangeOutcome::Unchanged) {
      text = shown(change.wanted);
    } else {
      text = shown(change.before) + " -> " + shown(change.wanted);
    }
    if (change.outcome == ChangeOutcome::Failed) text += ": read back " + shown(change.after);
    if (change.outcome != ChangeOutcome::Changed && !change.detail.empty()) {
      text += " (" + change.detail + ")";
    }
    // The detail may quote the module's answer.
    char lead[32];
    std::snprintf(lead, sizeof lead, "%-10s %-9s ", change.key.c_str(),
                  OutcomeWord(change.outcome));
    PrintOut(lead + Printable(text) + "\n");
  }
}

// Changes the module's settings to `choices` (already checked) and reports each.
int Write(std::string_view command, const LinkOptions& link,
          const std::vector<SettingChoice>& choices) {
  TraceLog trace;
  if (!StartTrace(command, link, trace)) return kExitUsage;
  const PortLocations where = PortLocations::Default();
  const int com = ParseComNumber(link.port);
  Progress progress;
  const WriteResult result = WriteSettings(
      {where, com, link.baud}, choices, trace,
      [&](const std::string& step) { progress.Show(std::string(command) + ": " + step + "..."); });
  progress.Clear();
  PrintChanges(result.changes, link.withKey);
  // What went wrong beyond the rows, ahead of the verdict.
  const auto explained = [&](std::string_view verdict) {
    return result.error.empty() ? std::string(verdict) : result.error + "; " + std::string(verdict);
  };
  switch (result.status) {
    case WriteStatus::Done:
      return kExitOk;
    case WriteStatus::NothingChanged:
      return Fail(command, explained("nothing was changed"), kExitModule);
    case WriteStatus::Partial:
      return Fail(command, explained("applied in part: not every setting is in force"),
                  kExitPartial);
    case WriteStatus::Stopped:
      return Fail(command, "stopped by " + StopSignalName() + "; the port is closed",
                  StopExitStatus());
    case WriteStatus::NoAnswer:
      return Fail(command, result.error, kExitModule);
    case WriteStatus::InvalidValue:
      return Fail(command, result.error + "; nothing was changed", kExitUsage);
    case WriteStatus::PortError:
      return Fail(command,
                  result.error.empty() ? OpenFailure(where, com, link.baud, OpenStatus::OpenFailed)
                                       : result.error,
                  kExitUsage);
  }
  return kExitModule;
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
  AddTraceOptions(*command, options->link);
  return [options] {
    std::string error;
    if (!TakeKeyFromInput(options->words, std::cin, error)) {
      return Fail("set", error + "; nothing was sent", kExitUsage);
    }
    const auto choices = ParseChoices(options->words, error);
    if (!choices) return Fail("set", error + "; nothing was sent", kExitUsage);
    return RunOnPorts("set", options->link, false, {},
                      [&](const LinkOptions& link) { return Write("set", link, *choices); });
  };
}

CommandAction AddApplyCommand(CLI::App& program) {
  auto options = std::make_shared<SetOptions>();
  CLI::App* command = program.add_subcommand("apply", "Give the module the settings of a profile");
  command->footer(
      "Give the module the settings of a profile FILE made by save: set with the profile's "
      "values. An encryption code left out of the profile is left as it is");
  AddPortOption(*command, options->link, true);
  AddBaudOption(*command, options->link);
  command->add_option("FILE", options->file, "The profile to apply")->required();
  AddTraceOptions(*command, options->link);
  return [options] {
    // A profile named per port ({com}) is read for each port; any other is checked once
    // before a port is touched.
    const auto apply = [options](const LinkOptions& link) {
      std::string error;
      const std::optional<Profile> profile =
          LoadProfile(ForPort(options->file, ParseComNumber(link.port)), error);
      if (!profile) return Fail("apply", error + "; nothing was sent", kExitUsage);
      return Write("apply", link, profile->settings);
    };
    std::string error;
    if (!NamesEachPort(options->file) && !LoadProfile(options->file, error)) {
      return Fail("apply", error + "; nothing was sent", kExitUsage);
    }
    return RunOnPorts("apply", options->link, false, {}, apply);
  };
}

}  // namespace tolvane::cli
