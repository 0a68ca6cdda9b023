/*
 * Loads one profile on the caller's thread, then has RunOnPorts read the module on each named port
 * and compare it with that profile. Loading comes first, so a bad profile ends the command before
 * a port is touched, and standard input, which can be read but once, serves every port. The ports
 * share the options and the profile, both unchanged while they run.
 */
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/commands/CommandOptions.h"
#include "cli/commands/Commands.h"
#include "cli/commands/RunOnPorts.h"
#include "cli/files/Profile.h"
#include "cli/files/TraceLog.h"
#include "cli/output/Printer.h"
#include "cli/output/VerifyReport.h"
#include "cli/session/ModuleReadout.h"
#include "cli/words/CommandNames.h"

// verify: whether the module's settings are those of a profile.
namespace tolvane::cli {
namespace {

struct VerifyOptions {
  CommandOptions shared;
  std::string file;
};

Report VerifyOnePort(const VerifyOptions& options, const Profile& profile, const PortRun& port) {
  Report report{.command = std::string(kVerifyCommand), .port = port.port, .baud = port.baud};
  TraceLog trace;
  if (!StartTrace(port, options.shared.withKey, trace, report)) return report;
  // The outcome is not checked here: a failed read goes to VerifyReport like a good one, and the
  // trace is still ended.
  const PortReadout read =
      ReadModuleOnPort(PortLocations::Default(), port.port, port.baud, trace, {});
  // Assigned before EndTrace, whose note would otherwise be overwritten.
  report = VerifyReport(read, port.port, port.baud, profile, options.shared.withKey);
  EndTrace(trace, report);
  return report;
}

}  // namespace

CommandAction AddVerifyCommand(CLI::App& program) {
  auto options = std::make_shared<VerifyOptions>();
  CLI::App* command = program.add_subcommand(std::string(kVerifyCommand),
                                             "Check that the module has the settings of a profile");
  command->footer(
      "Read the module and compare each setting of a profile FILE made by save with it. Exit "
      "status 0 when every one matches, 1 when one differs (each is listed with the module's "
      "and the profile's value) or the module cannot be read. Nothing is set. The encryption "
      "code is shown as ****** unless --with-key is given; one left out of the profile is not "
      "compared");
  AddSharedOptions(*command, options->shared, {});
  command
      ->add_option("FILE", options->file, "The profile to compare; - reads it from standard input")
      ->required();
  return [options] {
    std::string error;
    const std::optional<Profile> profile = LoadProfile(options->file, error);
    if (!profile) return PrintFailure(kVerifyCommand, error + "; nothing was sent", kExitUsage);
    // `profile` is a local captured by reference. That holds because RunOnPorts returns the worst
    // status of the ports, and so only after they have finished.
    return RunOnPorts(kVerifyCommand, options->shared, {{}, {options->file}},
                      [&](const PortRun& port) { return VerifyOnePort(*options, *profile, port); });
  };
}

}  // namespace tolvane::cli
