#pragma once

#include <string>
#include <string_view>
#include <vector>

// Cases of the command line that every platform runs the same way: tolvane-config against
// the module simulator on Linux, and tolvane-config.exe under Wine against simulators that
// scripts/test-win32.sh links as COM ports. Each case is one run of the program and what it
// must print and return. Cases leave their module as they found it, so that a platform may
// run them all against one module of each kind.
namespace tolvane::cases {

// The simulated modules the cases meet.
enum class CliModule {
  Configured,  // High, 2.4 GHz, 10 MHz, code 246810, fixed on 24215, repeater, 57600 baud
  Silent,      // answers nothing
  NoDevice,    // a COM number with nothing behind it
};

struct CliModuleSpec {
  // The simulator's flags (tolvane-module-sim), as the Linux suite and the script start it.
  std::vector<std::string_view> simulatorFlags;
  std::string_view win32Variable;  // the environment variable naming its Wine COM port
};

const CliModuleSpec& SpecOf(CliModule module);

// The UART rate of every module the cases meet.
inline constexpr int kCliCaseBaud = 57600;

struct CliCase {
  const char* name;
  CliModule module = CliModule::Configured;
  // The program's arguments; "{port}" stands for the module's port ("com2000").
  std::vector<std::string_view> args;
  std::string_view input{};  // on standard input
  int status = 0;
  // Each must be a line of standard output, in this order (other lines may come between);
  // "{port}" as in args.
  std::vector<std::string_view> outLines{};
  std::string_view errHas{};  // a part of standard error; empty: not judged
};

const std::vector<CliCase>& CliCases();

// `text` with every "{port}" replaced by `port`.
std::string WithPort(std::string_view text, std::string_view port);

// A failure message naming what is wrong with a run of `c` on `port`, or empty when the run
// printed and returned what the case says.
std::string JudgeCliRun(const CliCase& c, std::string_view port, int status, const std::string& out,
                        const std::string& err);

}  // namespace tolvane::cases
