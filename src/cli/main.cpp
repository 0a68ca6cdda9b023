#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands/Commands.h"
#include "cli/commands/CompletionTable.h"
#include "cli/commands/WrappedHelp.h"
#include "cli/output/ExitStatus.h"
#include "cli/output/Printer.h"
#include "cli/platform/PortSurvey.h"
#include "cli/platform/ProgramConsole.h"
#include "cli/platform/StopSignals.h"
#include "cli/text/NearestWord.h"
#include "cli/text/Printable.h"
#include "cli/words/PortWords.h"
#include "cli/words/ProgramName.h"
#include "res/ProgramInfo.h"

// Where every command starts: the command line is parsed, and the command chosen runs to the
// exit status its report ends with (commands/).
using namespace tolvane::cli;

namespace {

// A command that names a port talks to a module: a stop signal lets it leave the module and
// the port in order first.
int RunAction(const CLI::App& command, const CommandAction& action) {
  const bool talksToModule = command.get_option_no_throw("--port") != nullptr;
  if (talksToModule) InstallStopSignals();
  const int status = action();
  if (!StopRequested() || status == StopExitStatus()) return status;
  return PrintFailure(command.get_name(), "stopped by " + StopSignalName(), StopExitStatus());
}

std::string ProgramHelp() {
  return "Configures a radio data-link module over a serial port, on the same engine as the "
         "Tolvane Assistant dialog. " +
         PortNamingHelp() +
         "\n\nExit status: 0 success: everything asked is in force; 1 the module refused or "
         "stayed silent and nothing changed; 2 usage, profile or port error, nothing sent; 3 "
         "something is, or may be, in force, but not everything: some settings changed, others "
         "failed, or were sent but could not be read back (unconfirmed); " +
         StopHelp() +
         " verify: 0 the module matches the profile, 1 it differs or cannot be read. On "
         "several ports: the worst status of any port.";
}

std::vector<std::string> CommandNames(const CLI::App& program) {
  std::vector<std::string> names;
  for (const CLI::App* command : program.get_subcommands({})) names.push_back(command->get_name());
  return names;
}

bool SomeCommandTakes(const CLI::App& program, std::string_view option) {
  const std::string name(option.substr(0, option.find('=')));
  for (const CLI::App* command : program.get_subcommands({})) {
    if (command->get_option_no_throw(name) != nullptr) return true;
  }
  return false;
}

// An option before the command: the parser would hand it to the command, which would then
// name another fault ("--port is required"). The program itself takes --help and --version.
std::optional<int> RefuseOptionBeforeCommand(const CLI::App& program, int argc, char** argv) {
  for (int i = 1; i < argc && argv[i][0] == '-' && argv[i][1] != '\0'; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h" || word == "--version") return std::nullopt;
    const std::string why =
        SomeCommandTakes(program, word)
            ? "the option \"" + word +
                  "\" comes before the command; a command's options follow it, " +
                  "e.g. tolvane-config read --port com5 --baud 115200"
            : "unknown option \"" + word + "\" before the command (the program itself takes " +
                  "--help and --version; a command's options follow the command)";
    return PrintFailure("", why, kExitUsage);
  }
  return std::nullopt;
}

int UnknownCommand(const CLI::App& program, const std::string& typed) {
  const std::vector<std::string> names = CommandNames(program);
  const std::string nearest = NearestWord(typed, names);
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  const std::string hint =
      nearest.empty() ? " (commands: " + list + ")" : "; did you mean \"" + nearest + "\"?";
  return PrintFailure("", "unknown command \"" + typed + "\"" + hint, kExitUsage);
}

int RunProgram(int argc, char** argv) {
  CLI::App program(ProgramHelp(), std::string(kProgramName));
  program.formatter(std::make_shared<WrappedHelp>());  // the commands added below take it too
  std::string version = tolvane::VersionText(kProgramName);
  version.pop_back();  // the parser ends it with a newline of its own
  program.set_version_flag("--version", version);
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
  if (argc == 2 && std::string_view(argv[1]) == kCompletionTableOption) {
    std::fputs(CompletionTable(program).c_str(), stdout);
    return kExitOk;
  }
  if (const std::optional<int> refused = RefuseOptionBeforeCommand(program, argc, argv)) {
    return *refused;
  }

  try {
    // CLI11 takes a vector of arguments last first.
    std::vector<std::string> args = SpreadPortNames({argv + 1, argv + argc});
    std::reverse(args.begin(), args.end());
    program.parse(args);
  } catch (const CLI::Success& done) {
    return program.exit(done);  // --help, --version
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return program.exit(error);
    const std::vector<CLI::App*> chosen = program.get_subcommands();
    if (chosen.empty() && argc > 1 && argv[1][0] != '-') return UnknownCommand(program, argv[1]);
    const std::string where = chosen.empty() ? std::string() : chosen.front()->get_name();
    return PrintFailure(where, std::string(error.what()) + " (see --help)", kExitUsage);
  }
  for (const auto& [command, action] : actions) {
    if (command->parsed()) return RunAction(*command, action);
  }
  return kExitUsage;
}

// The last resort: whatever a command did not expect ends in one line and status 2, never in
// an abort.
int InternalError(const char* what) {
  return PrintFailure("", std::string("internal error: ") + what, kExitUsage);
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
