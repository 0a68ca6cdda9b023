#pragma once

#include <string>

namespace CLI {
class App;
}

namespace tolvane::cli {

// The hidden option that prints the completion table; the build writes the shell
// completions from it, so they offer what this program takes.
inline constexpr const char* kCompletionTableOption = "--completion-table";

// The words a shell may complete, one kind a line, words separated by spaces:
//   command NAME LONG-OPTION...   each command and the options it takes
//   value OPTION WORD...          the words an option takes (port names found at completion
//                                 time are added to --port's)
//   device PATH-PREFIX FIRST      a family of serial devices and the COM number of its device 0
//   setting NAME WORD...          each setting of set, and the words it takes (none: free)
std::string CompletionTable(const CLI::App& program);

}  // namespace tolvane::cli
