/*
 * Handles the port words of the command line, from raw arguments to file names. SpreadPortNames
 * rewrites the arguments so that each port name has its own option; CheckPortWords then judges the
 * collected words, and NamedPorts turns them into ports. NamedPorts drops without a message what
 * does not parse, so the check has to come first. ForPort puts a port's name into a file name
 * pattern.
 */
#include "cli/words/PortWords.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <utility>

#include "serial/SerialPort.h"

namespace tolvane::cli {
namespace {

constexpr std::string_view kComPlaceholder = "{com}";

bool StartsWithCom(const std::string& text) {
  return text.size() >= 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'c' &&
         std::tolower(static_cast<unsigned char>(text[1])) == 'o' &&
         std::tolower(static_cast<unsigned char>(text[2])) == 'm';
}

}  // namespace

std::string ComName(int com) {
  return "com" + std::to_string(com);
}

int ParseComNumber(const std::string& text) {
  size_t at = 0;
  if (StartsWithCom(text)) {
    at = 3;
    if (at < text.size() && text[at] == ' ') ++at;
  }
  // Nothing after "com" is no number, and at most four digits are taken, which keeps the sum below
  // from overflowing: "9999" is still computed, then fails the range check.
  if (at >= text.size() || text.size() - at > 4) return 0;
  int number = 0;
  for (size_t i = at; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    number = number * 10 + (text[i] - '0');
  }
  return number >= 1 && number <= kMaxComNumber ? number : 0;
}

bool SeveralPorts(const std::vector<std::string>& portWords) {
  return portWords.size() > 1 ||
         std::find(portWords.begin(), portWords.end(), kAllPorts) != portWords.end();
}

bool CheckPortWords(const std::vector<std::string>& portWords, std::string& error) {
  const bool all = std::find(portWords.begin(), portWords.end(), kAllPorts) != portWords.end();
  if (all && portWords.size() > 1) {
    error = "--port all names every port; give it alone";
    return false;
  }
  std::vector<PortId> ports;
  for (const std::string& word : portWords) {
    // "all" gets here only when it stands alone, and it has no PortId to compare.
    if (word == kAllPorts) continue;
    const std::optional<PortId> port = ParsePortWord(word);
    if (!port) {
      error = "--port " + word + ": expected " + std::string(kPortForms);
      return false;
    }
    // Ports are compared after parsing, so "5" and "COM5" count as the same port given twice.
    if (std::find(ports.begin(), ports.end(), *port) != ports.end()) {
      error = port->Name() + " is given twice";
      return false;
    }
    ports.push_back(*port);
  }
  return true;
}

// Example: "apply --port com5 com6 golden.json" becomes "apply --port com5 --port com6
// golden.json". The file name is no port name, so it ends the run and passes through unchanged.
std::vector<std::string> SpreadPortNames(const std::vector<std::string>& args) {
  std::vector<std::string> spread;
  bool afterPort = false;  // the words since a --port and its first name are names so far
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--") {  // what follows is no option, whatever it looks like
      spread.insert(spread.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      return spread;
    }
    const bool name = word == kAllPorts || ParsePortWord(word).has_value();
    // The option is added only inside a run of names: a port name elsewhere on the line stays as
    // it is.
    if (afterPort && name) spread.emplace_back("--port");
    spread.push_back(word);
    if (word == "--port") {
      // Taking the next word here keeps it from getting a second --port, and leaves a malformed
      // name in place for CheckPortWords to report.
      if (i + 1 < args.size()) spread.push_back(args[++i]);  // its own name, whatever it is
      afterPort = true;
    } else {
      // A name keeps the run going and any other word ends it, except "--port=com5", which carries
      // its first name within itself and starts a new run.
      afterPort = (afterPort && name) || word.starts_with("--port=");
    }
  }
  return spread;
}

std::vector<PortId> NamedPorts(const std::vector<std::string>& portWords) {
  std::vector<PortId> ports;
  for (const std::string& word : portWords) {
    if (std::optional<PortId> port = ParsePortWord(word)) ports.push_back(std::move(*port));
  }
  return ports;
}

std::string ForPort(std::string pattern, const PortId& port) {
  const std::string name = port.FileName();
  for (size_t at = pattern.find(kComPlaceholder); at != std::string::npos;
       at = pattern.find(kComPlaceholder, at + name.size())) {
    pattern.replace(at, kComPlaceholder.size(), name);
  }
  return pattern;
}

std::string RateIsTheServersProblem(const PortId& port, std::string_view refused) {
  return port.Name() + " carries bytes only, at its server's rate: " + std::string(refused) +
         " is refused there, as a change of rate would leave the module unreachable through "
         "that server (give --baud the server's rate, or reach the port by rfc2217://)";
}

bool NamesEachPort(const std::string& pattern) {
  return pattern.find(kComPlaceholder) != std::string::npos;
}

}  // namespace tolvane::cli
