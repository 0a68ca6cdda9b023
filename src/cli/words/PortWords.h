#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/words/PortId.h"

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
// The ports the --port words name (checked by CheckPortWords), "all" aside.
std::vector<PortId> NamedPorts(const std::vector<std::string>& portWords);

// What --port takes, for its help and its errors.
inline constexpr std::string_view kPortForms =
    "comN with N from 1 to 2048, rfc2217://HOST:PORT, socket://HOST:PORT or all";

// The command line with every port's name that follows a --port given its own --port:
// PowerShell passes "--port com5,com6" as "--port com5 com6". A word that is no port's name
// by its form ("comN", "all", an address) ends the names, so a profile's file name after them
// stays the command's own: "apply --port com5 com6 golden.json".
std::vector<std::string> SpreadPortNames(const std::vector<std::string>& args);

// `pattern` with every "{com}" replaced by the port's name in a form fit for a file name
// ("com5", "rfc2217-bench-3-7001").
std::string ForPort(std::string pattern, const PortId& port);
bool NamesEachPort(const std::string& pattern);

// Why `refused` ("detect", "--baud auto", "uart-baud") cannot be used on a port whose rate is
// its server's.
std::string RateIsTheServersProblem(const PortId& port, std::string_view refused);

}  // namespace tolvane::cli
