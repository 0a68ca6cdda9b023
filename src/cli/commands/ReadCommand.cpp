/*
 * Adds the read command, which reads a module's settings and reports them. RunOnPorts checks the
 * options, settles port and rate, then calls ReadOnePort once for each port it can run on, several
 * at once when several are named.
 */
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/commands/CommandOptions.h"
#include "cli/commands/Commands.h"
#include "cli/commands/RunOnPorts.h"
#include "cli/files/TraceLog.h"
#include "cli/output/Progress.h"
#include "cli/output/ReadReport.h"
#include "cli/session/ModuleReadout.h"
#include "cli/words/CommandNames.h"

namespace tolvane::cli {
namespace {

Report ReadOnePort(const CommandOptions& options, const PortRun& port) {
  Report report{.command = std::string(kReadCommand), .port = port.port, .baud = port.baud};
  TraceLog trace;
  if (!StartTrace(port, options.withKey, trace, report)) return report;
  // Progress is shown only for a lone port; ports read at the same time would write over each
  // other's line.
  Progress progress(port.alone);
  const PortReadout read =
      ReadModuleOnPort(PortLocations::Default(), port.port, port.baud, trace,
                       [&](const std::string& step) { progress.Show("read: " + step + "..."); });
  progress.Clear();
  // This replaces the whole report, so EndTrace has to follow: a note it added earlier would be
  // lost.
  report = ReadReport(read, port.port, port.baud, options.withKey);
  EndTrace(trace, report);
  return report;
}

}  // namespace

CommandAction AddReadCommand(CLI::App& program) {
  auto options = std::make_shared<CommandOptions>();
  CLI::App* command =
      program.add_subcommand(std::string(kReadCommand), "Read every setting of the module");
  command->footer(
      "Read every setting as the dialog's Read does: model, version, power, band, bandwidth, "
      "UART rate, encryption, hopping or fixed channel and working mode. A setting whose "
      "answer failed is shown as unknown with the line the dialog logs. The encryption code "
      "is shown as ****** unless --with-key is given");
  AddSharedOptions(*command, *options, {});
  return [options] {
    // The empty PortFiles says that read has no files of its own, which leaves only the trace's
    // name to check.
    return RunOnPorts(kReadCommand, *options, {},
                      [options](const PortRun& port) { return ReadOnePort(*options, port); });
  };
}

}  // namespace tolvane::cli
