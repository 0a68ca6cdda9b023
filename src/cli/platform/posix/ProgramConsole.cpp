#include "cli/platform/ProgramConsole.h"

namespace tolvane::cli {

// Linux passes the arguments as they were typed and writes bytes as they are.
ProgramConsole::ProgramConsole(int argc, char** argv) : arguments_(argv, argv + argc) {
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  pointers_.push_back(nullptr);
}

ProgramConsole::~ProgramConsole() = default;

}  // namespace tolvane::cli
