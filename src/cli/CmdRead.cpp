/*
 * Declares the read subcommand and turns one module's readout into text or JSON. AddReadCommand
 * only describes the options and returns an action; parsing the command line fills the shared
 * ReadOptions before that action runs. RunOnPorts then calls Run with the LinkOptions of one port,
 * Run builds a CommandReport, and Print writes it and hands back its exit status.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "cli/CommandReport.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/FleetRun.h"
#include "cli/LinkSession.h"
#include "cli/ModuleReadout.h"
#include "cli/NoAnswer.h"
#include "cli/PortSurvey.h"
#include "cli/Progress.h"
#include "cli/ReadReport.h"
#include "cli/SettingWords.h"
#include "cli/TraceLog.h"

namespace tolvane::cli {
namespace {

constexpr std::string_view kCommand = "read";

struct ReadOptions {
  LinkOptions link;
  bool json = false;
};

// The readout as it may be printed: the encryption code masked unless asked for.
ModuleReadout Shown(ModuleReadout readout, bool withKey) {
  // `readout` is a copy, so masking it leaves the caller's readout as it was.
  for (SettingReport& setting : readout.settings) {
    setting.value = ShownValue(setting.key, setting.value, withKey);
  }
  return readout;
}

CommandReport Run(const ReadOptions& options, const LinkOptions& link) {
  CommandReport report;
  const std::optional<ModuleReadout> read = ReadModuleOnPort(kCommand, link, "read: ", report);
  if (!read) return report;
  const ModuleReadout readout = Shown(*read, link.withKey);
  const int com = ParseComNumber(link.port);
  // Set before the answer is judged: a silent or partly read module still gets its report on
  // standard output, besides the error line and the kExitModule status.
  report.out =
      options.json ? ReadoutJson(readout, com, link.baud) : ReadoutText(readout, com, link.baud);
  if (!readout.answered) {
    report.Fail(kCommand, NoAnswerMessage(readout, com, link.baud), kExitModule);
  } else if (!readout.complete()) {
    report.Fail(kCommand, "some settings could not be read", kExitModule);
  }
  return report;
}

}  // namespace

CommandAction AddReadCommand(CLI::App& program) {
  // Shared because the parser's options write into these fields after this function has returned,
  // and the action reads them later still.
  auto options = std::make_shared<ReadOptions>();
  CLI::App* command = program.add_subcommand("read", "Read every setting of the module");
  command->footer(
      "Read every setting as the dialog's Read does: model, version, power, band, bandwidth, "
      "UART rate, encryption, hopping or fixed channel and working mode. A setting whose "
      "answer failed is shown as unknown with the line the dialog logs. The encryption code "
      "is shown as ****** unless --with-key is given");
  AddPortOption(*command, options->link, true);
  AddBaudOption(*command, options->link);
  command->add_flag("--json", options->json, "Print the settings as JSON");
  AddTraceOptions(*command, options->link);
  return [options] {
    return RunOnPorts(kCommand, options->link, options->json, {},
                      [options](const LinkOptions& link) { return Print(Run(*options, link)); });
  };
}

}  // namespace tolvane::cli
