#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "serial/SerialPort.h"

namespace CLI {
class App;
}

namespace tolvane::cli {

class TraceLog;
struct CommandReport;

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitModule = 1;   // the module refused or stayed silent; nothing changed
inline constexpr int kExitUsage = 2;    // the command line, a file or the port is at fault
inline constexpr int kExitPartial = 3;  // some settings changed, others are not in force
// A stop signal ends a command with 128 plus the signal's number (StopSignals.h).

inline constexpr std::string_view kProgramName = "tolvane-config";

// The options every command that talks to a module shares.
struct LinkOptions {
  std::vector<std::string> ports;  // the --port words: "com2000" (more than one), or "all"
  bool autoBaud = false;           // --baud auto: found on each port first
  // The one port a command talks to, at its rate; set for each port it runs on.
  std::string port;  // "com2000"
  int baud = 0;
  std::string traceFile;
  bool withKey = false;
};

// --trace FILE and --with-key.
void AddTraceOptions(CLI::App& command, LinkOptions& options);
// --port comN, any number of times or "all" (and --baud R, one of the eight rates, or auto).
void AddPortOption(CLI::App& command, LinkOptions& options, bool required);
void AddBaudOption(CLI::App& command, LinkOptions& options);

// Prints FailureLine on standard error; returns `status`.
int Fail(std::string_view command, std::string_view message, int status);
// "tolvane-config <command>: <message>" and a line end, the message escaped onto one line.
std::string FailureLine(std::string_view command, std::string_view message);

// Starts the trace when one was asked for; false after reporting why not.
bool StartTrace(std::string_view command, const LinkOptions& options, TraceLog& trace);
// The same, with why not in `report`.
bool StartTrace(std::string_view command, const LinkOptions& options, TraceLog& trace,
                CommandReport& report);

// Why COM `com` could not be opened at `baud`, in one line.
std::string OpenFailure(const PortLocations& where, int com, int baud, OpenStatus status);

}  // namespace tolvane::cli
