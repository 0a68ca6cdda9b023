#pragma once

#include <string>
#include <string_view>
#include <vector>

// How ports are named on the command line and in file names.
namespace tolvane::cli {

// "--port all": every port where a module answers.
inline constexpr std::string_view kAllPorts = "all";
// "--baud auto": the rate is found on each port first, as detect finds it.
inline constexpr std::string_view kAutoBaud = "auto";

// "com2000".
std::string ComName(int com);

// "com2000", "com 2000", "COM2000" or "2000" as a COM number; 0 when it is none of them or
// outside 1 to 2048.
int ParseComNumber(const std::string& text);

// Whether the --port words may name more than one port ("all", or two or more ports).
bool SeveralPorts(const std::vector<std::string>& portWords);

// False, with `error` set, when the --port words cannot be run: "all" beside a port, or a port
// named twice.
bool CheckPortWords(const std::vector<std::string>& portWords, std::string& error);

// `pattern` with every "{com}" replaced by the port's name ("com5").
std::string ForPort(std::string pattern, int com);
bool NamesEachPort(const std::string& pattern);

}  // namespace tolvane::cli
