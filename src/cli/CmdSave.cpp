#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "cli/CommandOutput.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/FleetRun.h"
#include "cli/LinkSession.h"
#include "cli/ModuleReadout.h"
#include "cli/NoAnswer.h"
#include "cli/PortSurvey.h"
#include "cli/PortTargets.h"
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
};

int Run(const SaveOptions& options, const LinkOptions& link) {
  int exitStatus = kExitOk;
  const std::optional<ModuleReadout> read =
      ReadModuleOnPort(kCommand, link, "save: reading ", exitStatus);
  if (!read) return exitStatus;
  const ModuleReadout& readout = *read;
  const int com = ParseComNumber(link.port);
  const std::string file = ForPort(options.file, com);
  if (!readout.answered) {
    return Fail(kCommand, NoAnswerMessage(readout, com, link.baud), kExitModule);
  }
  for (const SettingReport& setting : readout.settings) {
    if (setting.status == SettingStatus::Unknown) {
      return Fail(kCommand,
                  "nothing saved: " + setting.key + " is unknown (" + setting.logLine + ")",
                  kExitModule);
    }
  }
  const Profile profile = ProfileFromReadout(readout, link.withKey);
  std::string error;
  if (!SaveProfile(profile, file, error)) return Fail(kCommand, error, kExitUsage);
  PrintOut("saved " + std::to_string(profile.settings.size()) + " settings of com" +
           std::to_string(com) + " to " + file + "\n");
  if (profile.keyOmitted) {
    PrintErr(std::string(kProgramName) + " " + std::string(kCommand) +
             ": the encryption code is not in the profile (add --with-key to keep it)\n");
  }
  return kExitOk;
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
  command->add_option("FILE", options->file, "The profile to write")->required();
  AddTraceOptions(*command, options->link);
  return [options] {
    return RunOnPorts(kCommand, options->link, false, {options->file},
                      [options](const LinkOptions& link) { return Run(*options, link); });
  };
}

}  // namespace tolvane::cli
