/*
 * Holds what the commands share: the link options they declare, the form of their error lines, the
 * start of a trace and the wording of a failed open. The Add functions bind parser options to a
 * LinkOptions, which the commands' actions read after parsing. Failures either go straight to
 * standard error through Fail or are gathered in a CommandReport, and both ways use FailureLine.
 */
#include "cli/CommandSupport.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "cli/CommandOutput.h"
#include "cli/CommandReport.h"
#include "cli/PortCheck.h"
#include "cli/PortSurvey.h"
#include "cli/PortTargets.h"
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
      command
          .add_option("--port", options.ports,
                      "The serial port by its COM number, e.g. com2000; give it again (or "
                      "com5,com6) for several ports at once, or \"all\" for every port where "
                      "a module answers")
          ->type_name("comN|all")
          ->allow_extra_args(false)  // --port com5 FILE: the file is no port
          ->delimiter(',')
          ->check([](const std::string& text) {
            // An empty string tells the parser that the text is accepted; anything else is its
            // error message. ParseComNumber gives 0 for text that names no usable port.
            return text == kAllPorts || ParseComNumber(text) != 0
                       ? std::string()
                       : "expected comN with N from 1 to " + std::to_string(kMaxComNumber) +
                             ", or all";
          });
  if (required) port->required();
}

// The parser keeps a reference to `options` for use during parsing, so the object must outlive
// this call.
void AddBaudOption(CLI::App& command, LinkOptions& options) {
  std::vector<std::string> words{std::string(kAutoBaud)};
  for (const int rate : kBaudRates) words.push_back(std::to_string(rate));
  command
      .add_option_function<std::string>(
          "--baud",
          [&options](const std::string& word) {
            // With "auto" the `baud` field keeps its earlier value, so `autoBaud` has to be looked
            // at first. Otherwise the word is one of the listed rates, as the IsMember check runs
            // before this callback, and std::stoi gets a plain number.
            options.autoBaud = word == kAutoBaud;
            if (!options.autoBaud) options.baud = std::stoi(word);
          },
          "The port's baud rate: the module's UART rate, or auto to find it on each port "
          "first")
      ->type_name("R|auto")
      ->required()
      ->check(CLI::IsMember(words));
}

int Fail(std::string_view command, std::string_view message, int status) {
  PrintErr(FailureLine(command, message));
  return status;
}

std::string FailureLine(std::string_view command, std::string_view message) {
  // The message may quote the module's text or a file name: shown escaped, on one line.
  return std::string(kProgramName) + " " + std::string(command) + ": " + Printable(message) + "\n";
}

bool StartTrace(std::string_view command, const LinkOptions& options, TraceLog& trace) {
  // For callers without a report of their own: a temporary one is filled and printed at once,
  // which prints nothing when the trace starts.
  CommandReport report;
  const bool started = StartTrace(command, options, trace, report);
  Print(report);
  return started;
}

bool StartTrace(std::string_view command, const LinkOptions& options, TraceLog& trace,
                CommandReport& report) {
  // No trace asked for counts as success, and `trace` stays unopened.
  if (options.traceFile.empty()) return true;
  std::string error;
  if (trace.Open(options.traceFile, options.withKey, error)) return true;
  report.Fail(command, error, kExitUsage);
  return false;
}

std::string OpenFailure(const PortLocations& where, int com, int baud, OpenStatus status) {
  const std::string name = "com" + std::to_string(com);
  // Answered before the port is examined, because here the rate was refused and the port's
  // availability would explain nothing.
  if (status == OpenStatus::ConfigFailed) {
    return "cannot set " + name + " to " + std::to_string(baud) +
           " baud: the adapter does not support this rate";
  }
  // The port is checked after the failed open, so its state may have changed since. If it now
  // looks available there is no reason to give, and the message ends with the name.
  const PortAvailability why = CheckCom(where, com);
  if (why.state == PortState::Available) return "cannot open " + name;
  return "cannot open " + name + ": " + why.reason;
}

}  // namespace tolvane::cli
