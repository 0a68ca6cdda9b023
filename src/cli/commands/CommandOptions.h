#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace tolvane::cli {

// The options the commands share.
struct CommandOptions {
  std::vector<std::string> ports;  // the --port words: "com2000" (more than once), or "all"
  bool autoBaud = false;           // --baud auto: found on each port first
  int baud = 0;
  int pollsPerRate = 0;  // --polls-per-rate: how long a rate is given to answer
  std::string traceFile;
  bool withKey = false;
  bool json = false;
};

// Which of the shared options a command takes beside --json.
struct SharedOptions {
  bool port = true;  // --port, any number of times, or all
  bool portRequired = true;
  bool baud = true;           // --baud R|auto
  bool talksToModule = true;  // --polls-per-rate, --trace FILE and --with-key
};

// Adds the shared options `which` names to `command`, writing into `options`.
void AddSharedOptions(CLI::App& command, CommandOptions& options, SharedOptions which);

}  // namespace tolvane::cli
