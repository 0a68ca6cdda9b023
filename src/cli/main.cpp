#include <CLI/CLI.hpp>
#include <exception>
#include <map>

#include "cli/CommandOutput.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/PortSurvey.h"
#include "cli/Printable.h"
#include "cli/ProgramConsole.h"
#include "cli/StopSignals.h"
#include "res/Version.h"

using namespace tolvane::cli;

namespace {

// A command that names a port talks to a module: a stop signal lets it leave the module and
// the port in order first.
int RunAction(const CLI::App& command, const CommandAction& action) {
  const bool talksToModule = command.get_option_no_throw("--port") != nullptr;
  if (talksToModule) InstallStopSignals();
  const int status = action();
  if (!StopRequested() || status == StopExitStatus()) return status;
  return Fail(command.get_name(), "stopped by " + StopSignalName(), StopExitStatus());
}

int RunProgram(int argc, char** argv) {
  CLI::App program(
      "Configures a radio data-link module over a serial port, on the same engine as the "
      "Tolvane Assistant dialog. " +
          PortNamingHelp() +
          "\n\nExit status: 0 success: everything asked is in force; 1 the module refused or "
          "stayed silent and nothing changed; 2 usage, profile or port error, nothing sent; 3 "
          "applied in part: some settings changed, others failed or are unconfirmed; " +
          StopHelp() +
          " verify: 0 the module matches the profile, 1 it differs or cannot be read. On "
          "several ports: the worst status of any port.",
      std::string(kProgramName));
  program.set_version_flag("--version",
                           std::string(kProgramName) + " " + std::string(tolvane::kVersionText));
  program.require_subcommand(1);
  std::map<CLI::App*, CommandAction> actions;
  const auto add = [&](CommandAction action) {
    actions[program.get_subcommands({}).back()] = std::move(action);
  };
  add(AddPortsCommand(program));
  add(AddDetectCommand(program));
  add(AddReadCommand(program));
  add(AddSaveCommand(program));
  add(AddSetCommand(program));
  add(AddApplyCommand(program));
  add(AddVerifyCommand(program));

  try {
    program.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return program.exit(done);  // --help, --version
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return program.exit(error);
    const std::vector<CLI::App*> chosen = program.get_subcommands();
    if (chosen.empty() && argc > 1 && argv[1][0] != '-') {
      PrintErr(std::string(kProgramName) + ": unknown command \"" + argv[1] +
               "\" (commands: ports, detect, read, save, set, apply, verify)\n");
      return kExitUsage;
    }
    const std::string where = chosen.empty() ? std::string() : " " + chosen.front()->get_name();
    PrintErr(std::string(kProgramName) + where + ": " + error.what() + " (see --help)\n");
    return kExitUsage;
  }
  for (const auto& [command, action] : actions) {
    if (command->parsed()) return RunAction(*command, action);
  }
  return kExitUsage;
}

// The last resort: whatever a command did not expect ends in one line and status 2, never in
// an abort.
int InternalError(const char* what) {
  PrintErr(std::string(kProgramName) + ": internal error: " + Printable(what) + "\n");
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    ProgramConsole console(argc, argv);
    return RunProgram(console.argc(), console.argv());
  } catch (const std::exception& error) {
    return InternalError(error.what());
  } catch (...) {
    return InternalError("unknown exception");
  }
}
