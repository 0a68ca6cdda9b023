#pragma once

#include <windows.h>

#include <string>
#include <vector>

// tolvane-config.exe run as a separate Windows process, its standard input from a string and
// its output collected from files (a pipe left unread could stall it). What it prints with
// --json is kept in the directory TOLVANE_WIN32_JSON_CAPTURE names, for the script to hold to
// the schema.
namespace tolvane::test {

struct ConfigResult {
  int status = -1;  // exit code; -1 when it could not be started or did not end in time
  std::string out;
  std::string err;
};

class ConfigProcess {
 public:
  enum class Console { Shared, Own };

  // Starts the program named by TOLVANE_WIN32_CONFIG_EXE with `args`; with Console::Own in a
  // console of its own, which a Ctrl-C can then reach alone.
  explicit ConfigProcess(const std::vector<std::string>& args, const std::string& input = {},
                         Console console = Console::Shared);
  ~ConfigProcess();  // a program still running is ended
  ConfigProcess(const ConfigProcess&) = delete;
  ConfigProcess& operator=(const ConfigProcess&) = delete;

  bool started() const { return process_ != nullptr; }
  // Ctrl-C, as the user would press it in the program's own console.
  bool SendCtrlC() const;
  // Waits for the end (at most two minutes) and collects what it printed.
  ConfigResult Wait();

 private:
  std::string directory_;
  std::vector<std::string> args_;
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
};

// Runs the program to its end.
ConfigResult RunConfig(const std::vector<std::string>& args, const std::string& input = {});

}  // namespace tolvane::test
