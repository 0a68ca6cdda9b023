#include "cli/CommandSupport.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "cli/CommandReport.h"
#include "cli/PortCheck.h"
#include "cli/PortSurvey.h"
#include "cli/Printable.h"
#include "cli/TraceLog.h"
#include "model/ParamTables.h"

namespace tolvane::cli {

void AddTraceOptions(CLI::App& command, LinkOptions& options) {
  command
      .add_option("--trace", options.traceFile,
                  "Write every byte sent and received, with millisecond time stamps, and "
                  "each change of the engine's state to FILE")
      ->type_name("FILE");
  command.add_flag("--with-key", options.withKey,
                   "Show the encryption code in the trace and in what is printed (and keep it "
                   "in a saved profile) instead of masking it; a trace or profile holding it "
                   "is readable by its owner only");
}

void AddPortOption(CLI::App& command, LinkOptions& options, bool required) {
  CLI::Option* port =
      command.add_option("--port", options.port, "The serial port by its COM number, e.g. com2000")
          ->type_name("comN")
          ->check([](const std::string& text) {
            return ParseComNumber(text) != 0
                       ? std::string()
                       : "expected comN with N from 1 to " + std::to_string(kMaxComNumber);
          });
  if (required) port->required();
}

void AddBaudOption(CLI::App& command, LinkOptions& options) {
  command.add_option("--baud", options.baud, "The port's baud rate: the module's UART rate")
      ->type_name("R")
      ->required()
      ->check(CLI::IsMember(std::vector<int>(kBaudRates.begin(), kBaudRates.end())));
}

int Fail(std::string_view command, std::string_view message, int status) {
  std::fputs(FailureLine(command, message).c_str(), stderr);
  return status;
}

std::string FailureLine(std::string_view command, std::string_view message) {
  // The message may quote the module's text or a file name: shown escaped, on one line.
  return std::string(kProgramName) + " " + std::string(command) + ": " + Printable(message) + "\n";
}

bool StartTrace(std::string_view command, const LinkOptions& options, TraceLog& trace) {
  CommandReport report;
  const bool started = StartTrace(command, options, trace, report);
  Print(report);
  return started;
}

bool StartTrace(std::string_view command, const LinkOptions& options, TraceLog& trace,
                CommandReport& report) {
  if (options.traceFile.empty()) return true;
  std::string error;
  if (trace.Open(options.traceFile, options.withKey, error)) return true;
  report.Fail(command, error, kExitUsage);
  return false;
}

std::string OpenFailure(const PortLocations& where, int com, int baud, OpenStatus status) {
  const std::string name = "com" + std::to_string(com);
  if (status == OpenStatus::ConfigFailed) {
    return "cannot set " + name + " to " + std::to_string(baud) +
           " baud: the adapter does not support this rate";
  }
  const PortAvailability why = CheckCom(where, com);
  if (why.state == PortState::Available) return "cannot open " + name;
  return "cannot open " + name + ": " + why.reason;
}

}  // namespace tolvane::cli
