#pragma once

#include <functional>

namespace CLI {
class App;
}

// The program's commands, where each run starts. Each adds its subcommand with its options to
// the program and returns what runs it once the command line has been parsed; the result is
// the exit status.
namespace tolvane::cli {

using CommandAction = std::function<int()>;

CommandAction AddPortsCommand(CLI::App& program);
CommandAction AddDetectCommand(CLI::App& program);
CommandAction AddReadCommand(CLI::App& program);
CommandAction AddSaveCommand(CLI::App& program);
CommandAction AddSetCommand(CLI::App& program);
CommandAction AddApplyCommand(CLI::App& program);
CommandAction AddVerifyCommand(CLI::App& program);

}  // namespace tolvane::cli
