#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::testing {

struct CliResult {
  int status = -1;  // exit status; -1 when the program did not exit normally
  int signal = 0;   // the signal that ended it, when one did
  std::string out;
  std::string err;
};

struct CliRun {
  std::vector<std::string> args;
  std::string runtimeDir;        // XDG_RUNTIME_DIR for the program: where its port directory is
  std::optional<unsigned> user;  // run under this user and group id (the caller is root)
  bool stderrTerminal = false;   // standard error on a terminal instead of a file
  // The machine's /dev hidden behind an empty one, in a mount namespace of the program's own,
  // so that it finds no port but the simulated ones; the status is 125 when that fails.
  bool hideMachinePorts = false;
  // Standard input on standard error's terminal too: the input is typed there once the
  // program has shown `prompt` (empty: at once).
  bool stdinTerminal = false;
  std::string prompt{};
  // Variables set for the program (TERM, COLUMNS), beside the test's own environment.
  std::vector<std::pair<std::string, std::string>> environment{};
};

inline constexpr int kCannotHidePorts = 125;

// Runs tolvane-config to its end, `input` on its standard input (none: /dev/null), and
// collects what it printed.
CliResult RunCli(const CliRun& run, const std::string& input = {});

// tolvane-config started in the background, to be signalled while it works.
class BackgroundCli {
 public:
  explicit BackgroundCli(const CliRun& run, const std::string& input = {});
  ~BackgroundCli();  // a program still running is killed
  BackgroundCli(const BackgroundCli&) = delete;
  BackgroundCli& operator=(const BackgroundCli&) = delete;

  void Signal(int signal) const;
  // Waits for the program to end and collects what it printed.
  CliResult Wait();

  struct Started;  // the process and its output files

 private:
  std::unique_ptr<Started> started_;
};

// The path of the tolvane-config program under test: the build's, unless the environment
// names another in TOLVANE_CONFIG_UNDER_TEST (to show what an older build does with a case).
std::string CliProgram();

}  // namespace tolvane::testing
