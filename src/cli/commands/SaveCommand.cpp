/*
 * Reads the module on each port the options name and keeps its settings as a JSON profile, in a
 * file or on standard output. The action AddSaveCommand returns first turns down options that
 * would mix two outputs, then has RunOnPorts call SaveOnePort for each port. There the output path
 * is checked, the trace started, the module read, the profile kept by Keep and the trace ended, in
 * that order. All ports share one SaveOptions, which is only read once the ports run.
 */
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/commands/CommandOptions.h"
#include "cli/commands/Commands.h"
#include "cli/commands/RunOnPorts.h"
#include "cli/files/Profile.h"
#include "cli/files/TraceLog.h"
#include "cli/output/Printer.h"
#include "cli/output/ReadReport.h"
#include "cli/output/SaveReport.h"
#include "cli/session/ModuleReadout.h"
#include "cli/words/CommandNames.h"
#include "cli/words/PortWords.h"

namespace tolvane::cli {
namespace {

struct SaveOptions {
  CommandOptions shared;
  // May hold {com}, replaced per port by ForPort, or be "-" for standard output.
  std::string file;
};

// A profile with the code only comes of --with-key: such a file may hold it.
FileSecrecy ProfileSecrecy(const SaveOptions& options) {
  return options.shared.withKey ? FileSecrecy::MayHoldCode : FileSecrecy::Plain;
}

// Keeps what `read` found in the file; the report says where, or why not.
Report Keep(const SaveOptions& options, const PortRun& port, const PortReadout& read) {
  const nlohmann::ordered_json unsaved = UnsavedDocument(port.port, port.baud);
  if (std::optional<Report> unread =
          UnreadReport(kSaveCommand, read, port.port, port.baud, false, unsaved)) {
    return *unread;
  }
  // A reason from Unsaveable goes straight into `failure`, and a non-empty one skips the write
  // below.
  SaveOutcome outcome{ForPort(options.file, port.port), {}, Unsaveable(read.readout)};
  if (outcome.failure.empty()) {
    outcome.profile = read.readout.ToProfile(options.shared.withKey);
    // For "-" the && stops before SaveProfile, so no file is made and fileFailed stays false; the
    // profile travels on in `outcome`. Otherwise SaveProfile puts its reason in the same
    // `failure`.
    outcome.fileFailed =
        outcome.file != kStandardStream &&
        !SaveProfile(outcome.profile, outcome.file, ProfileSecrecy(options), outcome.failure);
  }
  return SaveReport(port.port, port.baud, outcome);
}

Report SaveOnePort(const SaveOptions& options, const PortRun& port) {
  Report report{.command = std::string(kSaveCommand), .port = port.port, .baud = port.baud};
  // A file that cannot be written is said before the module is read.
  const std::string file = ForPort(options.file, port.port);
  // Empty means go on; "-" has no path to check.
  const std::string refused =
      file == kStandardStream ? std::string() : RefusedOutputPath(file, ProfileSecrecy(options));
  if (!refused.empty()) {
    report.Fail(Verdict::Error, kExitUsage, refused);
    return report;
  }
  TraceLog trace;
  if (!StartTrace(port, options.shared.withKey, trace, report)) return report;
  const PortReadout read =
      ReadModuleOnPort(PortLocations::Default(), port.port, port.baud, trace, {});
  // This replaces the whole report, so EndTrace has to come after it, or its note on an incomplete
  // trace would be lost.
  report = Keep(options, port, read);
  EndTrace(trace, report);
  return report;
}

// FILE - prints the profile of one module on standard output, where nothing else may go.
std::string StandardOutputProblem(const SaveOptions& options) {
  if (options.file != kStandardStream) return {};
  if (options.shared.json) return "--json and FILE - both print on standard output; choose one";
  if (SeveralPorts(options.shared.ports))
    return "FILE - prints the profile of one module: name one port";
  return {};
}

}  // namespace

CommandAction AddSaveCommand(CLI::App& program) {
  // The parser fills these fields by reference after this function has returned; the pointer
  // copied into the action keeps them alive until it runs.
  auto options = std::make_shared<SaveOptions>();
  CLI::App* command = program.add_subcommand(std::string(kSaveCommand),
                                             "Save the module's settings in a JSON profile");
  command->footer(
      "Read the module and keep its settings in a JSON profile FILE, to be applied to this or "
      "another module with apply. The encryption code goes into the profile only with "
      "--with-key, and a profile holding a code is readable by its owner only. FILE - prints "
      "the profile itself (and takes no --json)");
  AddSharedOptions(*command, options->shared, {});
  command->add_option("FILE", options->file, "The profile to write; - writes it to standard output")
      ->required();
  return [options] {
    const std::string problem = StandardOutputProblem(*options);
    if (!problem.empty()) return PrintFailure(kSaveCommand, problem, kExitUsage);
    // FILE is listed as written, which lets RunOnPorts insist on {com} for several ports and
    // refuse a trace of the same name.
    return RunOnPorts(kSaveCommand, options->shared, {{options->file}, {}},
                      [options](const PortRun& port) { return SaveOnePort(*options, port); });
  };
}

}  // namespace tolvane::cli
