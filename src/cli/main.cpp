#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <map>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/Printable.h"
#include "res/Version.h"

using namespace tolvane::cli;

namespace {

int RunProgram(int argc, char** argv) {
  CLI::App program(
      "Configures a radio data-link module over a serial port, on the same engine as the "
      "Tolvane Assistant dialog. Ports are named by COM number (com257 is /dev/ttyUSB0; see "
      "the README).\n\nExit status: 0 success, 1 the module refused or stayed silent, 2 usage "
      "or port error.",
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
      std::fprintf(
          stderr,
          "%s: unknown command \"%s\" (commands: ports, detect, read, save, set, apply, verify)\n",
          kProgramName.data(), argv[1]);
      return kExitUsage;
    }
    const std::string where = chosen.empty() ? std::string() : " " + chosen.front()->get_name();
    std::fprintf(stderr, "%s%s: %s (see --help)\n", kProgramName.data(), where.c_str(),
                 error.what());
    return kExitUsage;
  }
  for (const auto& [command, action] : actions) {
    if (command->parsed()) return action();
  }
  return kExitUsage;
}

// The last resort: whatever a command did not expect ends in one line and status 2, never in
// an abort.
int InternalError(const char* what) {
  std::fprintf(stderr, "%s: internal error: %s\n", kProgramName.data(), Printable(what).c_str());
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunProgram(argc, argv);
  } catch (const std::exception& error) {
    return InternalError(error.what());
  } catch (...) {
    return InternalError("unknown exception");
  }
}
