#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/commands/CommandOptions.h"
#include "cli/commands/Commands.h"
#include "cli/commands/RunOnPorts.h"
#include "cli/files/Profile.h"
#include "cli/files/TraceLog.h"
#include "cli/output/ChangesReport.h"
#include "cli/output/PlanReport.h"
#include "cli/output/Printer.h"
#include "cli/output/Progress.h"
#include "cli/platform/Terminal.h"
#include "cli/session/ModuleReadout.h"
#include "cli/session/SettingWriter.h"
#include "cli/words/CommandNames.h"
#include "cli/words/PortWords.h"
#include "cli/words/SettingWords.h"

// set and apply: apply is set with the values taken from a profile.
namespace tolvane::cli {
namespace {

struct SetOptions {
  CommandOptions shared;
  std::vector<std::string> words;  // set: setting=value
  std::string file;                // apply: the profile
  bool dryRun = false;             // apply: only say what would change
};

// Why `choices` cannot be sent to `port`; empty when they can. Through a server that passes
// bytes only, a new UART rate would leave the module at a rate the server does not speak.
std::string PortProblem(const PortRun& port, const std::vector<SettingChoice>& choices) {
  if (!port.port.RateIsTheServers()) return {};
  for (const SettingChoice& choice : choices) {
    if (choice.key == kUartBaudWord && choice.value != std::to_string(port.baud)) {
      return RateIsTheServersProblem(port.port, "a new uart-baud") + "; nothing was sent";
    }
  }
  return {};
}

// A code sent to a port on another machine crosses the network as the module takes it: in the
// clear. Said once per port, before it goes.
void WarnOfCodeOnTheNetwork(std::string_view command, const PortRun& port,
                            const std::vector<SettingChoice>& choices) {
  if (!port.port.CrossesTheNetwork()) return;
  for (const SettingChoice& choice : choices) {
    if (choice.key != kKeyWord) continue;
    std::cerr << MessageLine(command, "warning: " + port.port.Name() +
                                          " is reached across the network: an encryption code "
                                          "set there travels in the clear");
    return;
  }
}

// Changes the module's settings to `choices` (already checked) and reports each.
Report Write(std::string_view command, const CommandOptions& options, const PortRun& port,
             const std::vector<SettingChoice>& choices) {
  Report report{.command = std::string(command), .port = port.port, .baud = port.baud};
  if (const std::string problem = PortProblem(port, choices); !problem.empty()) {
    report.Fail(Verdict::Error, kExitUsage, problem);
    return report;
  }
  WarnOfCodeOnTheNetwork(command, port, choices);
  TraceLog trace;
  if (!StartTrace(port, options.withKey, trace, report)) return report;
  const WriteResult result =
      WriteSettings({PortLocations::Default(), port.port, port.baud}, choices, trace, {});
  report = ChangesReport(command, port.port, port.baud, result, options.withKey);
  EndTrace(trace, report);
  return report;
}

// `apply --dry-run`: reads the module and says what apply would do.
Report PlanOnePort(const CommandOptions& options, const PortRun& port,
                   const std::vector<SettingChoice>& choices) {
  Report report{.command = std::string(kApplyCommand), .port = port.port, .baud = port.baud};
  TraceLog trace;
  if (!StartTrace(port, options.withKey, trace, report)) return report;
  const PortReadout read =
      ReadModuleOnPort(PortLocations::Default(), port.port, port.baud, trace, {});
  report = PlanReport(kApplyCommand, read, port.port, port.baud, choices, options.withKey);
  EndTrace(trace, report);
  return report;
}

// The code for "key=-": typed at the terminal, unseen, or the first line of standard input.
std::optional<std::string> KeyFromInput(std::string& error) {
  if (StandardInputIsTerminal()) return ReadHiddenLine("encryption code for key=-: ", error);
  std::string line;
  if (!std::getline(std::cin, line)) {
    error = "key=- reads the code from standard input, which has no line";
    return std::nullopt;
  }
  // Command Prompt's "echo CODE |" leaves a space before the pipe, and a Windows file a CR at
  // the line's end; no code holds either, so blanks around it are dropped.
  constexpr const char* kBlanks = " \t\r";
  const size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string::npos) return std::string();
  return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

// The choices of `set`'s words; nothing, after saying why, when one is wrong.
std::optional<std::vector<SettingChoice>> ChoicesOf(std::vector<std::string> words) {
  std::string error;
  if (AsksKeyFromInput(words)) {
    const std::optional<std::string> code = KeyFromInput(error);
    if (!code) {
      PrintFailure(kSetCommand, error + "; nothing was sent", kExitUsage);
      return std::nullopt;
    }
    PutKeyFromInput(words, *code);
  }
  std::optional<std::vector<SettingChoice>> choices = ParseChoices(words, error);
  if (!choices) PrintFailure(kSetCommand, error + "; nothing was sent", kExitUsage);
  return choices;
}

// The profile a port is given: the one read before any port was touched, or, for a name
// with {com}, its own.
Report ApplyOnePort(const SetOptions& options, const std::optional<Profile>& shared,
                    const PortRun& port) {
  std::optional<Profile> profile = shared;
  if (!profile) {
    std::string why;
    profile = LoadProfile(ForPort(options.file, port.port), why);
    if (!profile) {
      Report report{.command = std::string(kApplyCommand), .port = port.port, .baud = port.baud};
      report.Fail(Verdict::Error, kExitUsage, why + "; nothing was sent");
      return report;
    }
  }
  if (options.dryRun) return PlanOnePort(options.shared, port, profile->settings);
  return Write(kApplyCommand, options.shared, port, profile->settings);
}

}  // namespace

CommandAction AddSetCommand(CLI::App& program) {
  auto options = std::make_shared<SetOptions>();
  CLI::App* command =
      program.add_subcommand(std::string(kSetCommand), "Change settings, then read them back");
  command->footer(
      "Change settings: every value is checked first and nothing is sent if one is invalid; "
      "then the module is read, only what differs is sent (the UART rate last, after which the "
      "port is reopened at the new rate), everything is read back and each setting reported "
      "as changed, unchanged, unconfirmed (sent, but not read back), failed or not sent. key=- "
      "takes the code from standard input, and at a terminal asks for it without showing it. "
      "The encryption code is printed as ****** unless --with-key is given");
  AddSharedOptions(*command, options->shared, {});
  command->add_option("SETTING=VALUE", options->words, SetValuesHelp())->required();
  return [options] {
    const std::optional<std::vector<SettingChoice>> choices = ChoicesOf(options->words);
    if (!choices) return kExitUsage;
    return RunOnPorts(kSetCommand, options->shared, {}, [&](const PortRun& port) {
      return Write(kSetCommand, options->shared, port, *choices);
    });
  };
}

CommandAction AddApplyCommand(CLI::App& program) {
  auto options = std::make_shared<SetOptions>();
  CLI::App* command = program.add_subcommand(std::string(kApplyCommand),
                                             "Give the module the settings of a profile");
  command->footer(
      "Give the module the settings of a profile FILE made by save: set with the profile's "
      "values. An encryption code left out of the profile is left as it is. With --dry-run "
      "the module is only read, and each setting reported as unchanged or as what would "
      "change; nothing is set");
  AddSharedOptions(*command, options->shared, {});
  command->add_option("FILE", options->file, "The profile to apply; - reads it from standard input")
      ->required();
  command->add_flag("--dry-run", options->dryRun,
                    "Read the module and say what would change, sending no setting");
  return [options] {
    // A profile named per port ({com}) is read for each port; any other is read once, before
    // a port is touched (standard input can be read but once).
    std::optional<Profile> shared;
    if (!NamesEachPort(options->file)) {
      std::string error;
      shared = LoadProfile(options->file, error);
      if (!shared) return PrintFailure(kApplyCommand, error + "; nothing was sent", kExitUsage);
    }
    return RunOnPorts(kApplyCommand, options->shared, {{}, {options->file}},
                      [&](const PortRun& port) { return ApplyOnePort(*options, shared, port); });
  };
}

}  // namespace tolvane::cli
