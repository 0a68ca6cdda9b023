/*
 * Adds the ports command, which surveys the serial ports and prints the result as a report. It
 * opens no session with a module and needs no port named, so it calls SurveyPorts directly instead
 * of going through RunOnPorts.
 */
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>

#include "cli/commands/CommandOptions.h"
#include "cli/commands/Commands.h"
#include "cli/output/PortsReport.h"
#include "cli/output/Printer.h"
#include "cli/platform/PortSurvey.h"
#include "cli/words/CommandNames.h"

namespace tolvane::cli {

CommandAction AddPortsCommand(CLI::App& program) {
  // Shared with the returned action, because parsing fills the options after this function has
  // returned.
  auto options = std::make_shared<CommandOptions>();
  CLI::App* command = program.add_subcommand(
      std::string(kPortsCommand), "List serial ports and whether each can be opened now");
  command->footer(
      "List every COM number found with its device and adapter (USB maker, product, VID:PID) "
      "and whether it can be opened now; when not, why: held by another program (and the lock "
      "file that claims it), no permission, or no device. Exit status 1 when no port is found");
  // With every group off, --json is the one shared option left.
  AddSharedOptions(*command, *options,
                   {.port = false, .portRequired = false, .baud = false, .talksToModule = false});
  return [options] {
    const PortLocations where = PortLocations::Default();
    std::string directoryProblem;
    // `directoryProblem` is filled by the survey, so it can be dropped only after this call.
    const std::vector<SurveyedPort> ports = SurveyPorts(where, &directoryProblem);
    // A directory the user made but that cannot be trusted deserves a word; none at all does not.
    if (!std::filesystem::exists(where.portDirectory)) directoryProblem.clear();
    return PrintReport(PortsReport(ports, directoryProblem), options->json);
  };
}

}  // namespace tolvane::cli
