#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/LinkSession.h"
#include "cli/ModuleReadout.h"
#include "cli/NoAnswer.h"
#include "cli/PortSurvey.h"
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

int Run(const SaveOptions& options) {
  int exitStatus = kExitOk;
  const std::optional<ModuleReadout> read =
      ReadModuleOnPort(kCommand, options.link, "save: reading ", exitStatus);
  if (!read) return exitStatus;
  const ModuleReadout& readout = *read;
  const int com = ParseComNumber(options.link.port);
  if (!readout.answered) {
    return Fail(kCommand, NoAnswerMessage(readout, com, options.link.baud), kExitModule);
  }
  for (const SettingReport& setting : readout.settings) {
    if (setting.status == SettingStatus::Unknown) {
      return Fail(kCommand,
                  "nothing saved: " + setting.key + " is unknown (" + setting.logLine + ")",
                  kExitModule);
    }
  }
  const Profile profile = ProfileFromReadout(readout, options.link.withKey);
  std::string error;
  if (!SaveProfile(profile, options.file, error)) return Fail(kCommand, error, kExitUsage);
  std::printf("saved %zu settings of com%d to %s\n", profile.settings.size(), com,
              options.file.c_str());
  if (profile.keyOmitted) {
    std::fprintf(stderr,
                 "%s %s: the encryption code is not in the profile (add --with-key to keep it)\n",
                 kProgramName.data(), kCommand.data());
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
  return [options] { return Run(*options); };
}

}  // namespace tolvane::cli
