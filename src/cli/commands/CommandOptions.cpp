/*
 * Registers the command-line options that several commands have in common. AddSharedOptions adds
 * --json to a command plus the groups its SharedOptions argument switches on, each group through a
 * helper of its own. Nothing is parsed here: CLI11 keeps references into the CommandOptions and
 * writes through them when it parses the command line, so that struct must outlive the parse.
 */
#include "cli/commands/CommandOptions.h"

#include <CLI/CLI.hpp>

#include "cli/session/ModuleDetect.h"
#include "cli/words/PortWords.h"
#include "model/ParamTables.h"
#include "serial/SerialPort.h"

namespace tolvane::cli {
namespace {

// Values are split at commas before they are checked one by one: `--port com5,com6 --port com7`
// leaves three entries in `ports`, and one bad word refuses the whole command line.
void AddPortOption(CLI::App& command, CommandOptions& options, bool required) {
  CLI::Option* port =
      command
          .add_option("--port", options.ports,
                      "The serial port by its COM number, e.g. com2000, or behind a serial "
                      "device server on the network: rfc2217://HOST:PORT (the rate set through "
                      "it) or socket://HOST:PORT (bytes only: --baud must name the server's "
                      "rate); several names after it, given again or as com5,com6 are several "
                      "ports at once, and \"all\" is every port of this machine where a module "
                      "answers")
          ->type_name("comN|URL|all")
          ->option_text(required ? "comN|URL|all ... REQUIRED" : "comN|URL|all ...")
          ->allow_extra_args(false)  // --port com5 FILE: the file is no port
          ->delimiter(',')
          ->check([](const std::string& text) {
            // CLI11 takes an empty string as "valid" and other text as the error to show.
            return text == kAllPorts || ParsePortWord(text) ? std::string()
                                                            : "expected " + std::string(kPortForms);
          });
  // A command that leaves this out can run with `ports` empty and has to choose the ports itself,
  // as detect does.
  if (required) port->required();
}

void AddBaudOption(CLI::App& command, CommandOptions& options) {
  // `words` is what the check accepts, auto included; `rates` holds the numbers alone, for the
  // help text.
  std::vector<std::string> words{std::string(kAutoBaud)};
  std::string rates;
  for (const int rate : kBaudRates) {
    words.push_back(std::to_string(rate));
    rates += (rates.empty() ? "" : ", ") + words.back();
  }
  command
      .add_option_function<std::string>(
          "--baud",
          [&options](const std::string& word) {
            // The check below runs before this callback, so std::stoi only meets a rate from the
            // table. With auto, `baud` stays as it was, 0 in a fresh struct: look at `autoBaud`
            // first.
            options.autoBaud = word == kAutoBaud;
            if (!options.autoBaud) options.baud = std::stoi(word);
          },
          "The port's baud rate: the module's UART rate (" + rates +
              "), or auto to find it on each port first; on a socket:// port, the rate its "
              "server is set to")
      ->type_name("R|auto")
      ->option_text("R|auto REQUIRED")  // the rates are in the text
      ->required()
      ->check(CLI::IsMember(words));
}

void AddModuleOptions(CLI::App& command, CommandOptions& options) {
  command
      .add_option("--polls-per-rate", options.pollsPerRate,
                  "Poll periods (100 ms) to wait for an answer at each rate while looking for "
                  "a module's rate, 1 to " +
                      std::to_string(kMaxDetectPollsPerRate) + " (" +
                      std::to_string(kDetectPollsPerRate) +
                      " unless given); more finds a slow module, at the cost of a longer scan")
      ->type_name("N")
      ->option_text("N")  // its range and default are in the text
      ->default_val(kDetectPollsPerRate)
      ->check(CLI::Range(1, kMaxDetectPollsPerRate));
  command
      .add_option("--trace", options.traceFile,
                  "Write every byte sent and received, with millisecond time stamps, and "
                  "each change of the engine's state to FILE ({com} in its name becomes the "
                  "port's name)")
      ->type_name("FILE");
  command.add_flag("--with-key", options.withKey,
                   "Show the encryption code in the trace and in what is printed (and keep it "
                   "in a saved profile) instead of masking it; a trace or profile holding it "
                   "is readable by its owner only");
}

}  // namespace

void AddSharedOptions(CLI::App& command, CommandOptions& options, SharedOptions which) {
  // `portRequired` counts only when `port` is set.
  if (which.port) AddPortOption(command, options, which.portRequired);
  if (which.baud) AddBaudOption(command, options);
  command.add_flag("--json", options.json,
                   "Print one JSON document instead of the text (docs/json-output.md)");
  if (which.talksToModule) AddModuleOptions(command, options);
}

}  // namespace tolvane::cli
