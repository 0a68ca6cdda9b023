#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Cases of the command line that every platform runs the same way: tolvane-config against
// the module simulator on Linux, and tolvane-config.exe under Wine against simulators that
// scripts/test-win32.sh links as COM ports. Each case is one run of the program (with what a
// user would set up around it: files at the paths it writes, a port another program holds,
// Ctrl-C half-way) and what it must print, return and leave behind. Cases that need what only
// Linux has (a named pipe, a device node, a terminal, another user) say so. On Linux each case
// meets modules of its own; under Wine the cases share one module of each kind, so a case
// leaves its module as it found it, or as no other case minds.
namespace tolvane::cases {

// The simulated modules the cases meet.
enum class CliModule {
  None,               // no second module
  Configured,         // High, 2.4 GHz, 10 MHz, code 246810, fixed on 24215, repeater, 57600 baud
  Target,             // Low, 800 MHz, 20 MHz, no code, hopping, point to point, 57600 baud
  Silent,             // answers nothing
  NoDevice,           // a COM number with nothing behind it
  Slow,               // answers every command 400 ms late
  SilentOnBandwidth,  // takes a bandwidth without a word, and does not tell its bandwidth
  HangsUpOnPower,     // the line drops as a power set arrives
  HangsUpOnMode,      // the line drops as a working-mode set arrives
  HangsUpAfterThree,  // the line drops after the third answer
  StaleChannel,       // on 800 MHz at 20 MHz, fixed on 24415, a channel of 2.4 GHz
  KeyUnquoted,        // its key answer names the code 246810 without quotes
  RefusesKeyQuoting,  // refuses a code with an answer that repeats it
  AtLowRate,          // High, code 246810, fixed on 24215, at 9600 baud: answers take long
};

struct CliModuleSpec {
  // The simulator's flags (tolvane-module-sim), as the Linux suite and the script start it.
  std::vector<std::string_view> simulatorFlags;
  std::string_view win32Variable;  // the environment variable naming its Wine COM port
};

const CliModuleSpec& SpecOf(CliModule module);
// Every module a case meets, for the script that starts them.
std::vector<CliModule> CliModulesInCases();

// The UART rate of every module the cases meet but AtLowRate.
inline constexpr int kCliCaseBaud = 57600;

// What is at a path before the run. Names are in the case's own directory ("{dir}").
enum class FileKind {
  Text,        // a regular file holding `content`
  Link,        // a symbolic link to `content`
  Fifo,        // a named pipe that a reader reads for the whole run
  CharDevice,  // a character device (a device node as root, else a pseudo-terminal's)
};

struct CliFile {
  std::string_view name;
  FileKind kind = FileKind::Text;
  std::string_view content{};
};

// What a path must be or hold after the run.
enum class FileExpect {
  Holds,         // a file holding `text`
  Lacks,         // a file not holding `text`
  Missing,       // nothing there
  IsLink,        // still a symbolic link
  IsFifo,        // still a named pipe, and its reader got `text`
  IsCharDevice,  // still a character device
};

struct CliFileCheck {
  std::string_view name;
  FileExpect expect = FileExpect::Holds;
  std::string_view text{};
};

struct CliCase {
  const char* name;
  CliModule module = CliModule::Configured;  // at "{port}"
  // The program's arguments: "{port}" and "{port2}" stand for the modules' ports, "{dir}"
  // for a private directory of the case, "{chardev}" for a character device.
  std::vector<std::string_view> args;
  std::string_view input{};  // on standard input
  int status = 0;
  // Each must be a line of standard output, in this order (other lines may come between).
  std::vector<std::string_view> outLines{};
  std::vector<std::string_view> outHas{};  // parts of standard output
  std::vector<std::string_view> outLacks{};
  std::vector<std::string_view> errHas{};  // parts of standard error
  std::vector<std::string_view> errLacks{};
  std::vector<CliFile> files{};
  std::vector<CliFileCheck> after{};
  // The module at "{port}" hears no command that changes a setting (checked where the suite
  // runs the module in its own process; elsewhere a trace in `after` shows what was sent).
  bool hearsNoSet = false;

  CliModule second = CliModule::None;  // at "{port2}"
  bool secondHeld = false;             // another program holds the second module's port
  bool everyPort = false;              // only the simulated ports are there (--port all)
  bool linuxOnly = false;
  bool asOtherUser = false;  // run by a user who is not root (Linux)
  // Standard input and error on a terminal; the input is typed once `prompt` shows (Linux).
  bool terminal = false;
  std::string_view prompt{};

  // Ctrl-C (`stops` times; the second once the first is being handled) as soon as the case's
  // trace "{dir}/stop.trace" shows `stopWhen`.
  std::string_view stopWhen{};
  int stops = 1;
  // Run at once after it, with what it must return: the module was left in order.
  std::vector<std::string_view> thenArgs{};
  int thenStatus = 0;
};

const std::vector<CliCase>& CliCases();
// A case as a failing test shows it: its name and arguments.
void PrintTo(const CliCase& c, std::ostream* out);

// The exit status a program ended by a second Ctrl-C has on every platform (Linux's shells
// report death by SIGINT so).
inline constexpr int kStoppedTwiceStatus = 130;

// `text` with "{port}", "{port2}", "{dir}", "{chardev}" and "{portdir}" (the directory of
// the user's COM links) replaced.
struct Places {
  std::string port;
  std::string port2;
  std::string dir;
  std::string chardev;
  std::string portdir;
};
std::string WithPlaces(std::string_view text, const Places& places);
// `text` with every "{port}" replaced by `port`.
std::string WithPort(std::string_view text, std::string_view port);
// A file's path: its name in the case's directory, unless it names its place itself.
std::string PathOf(std::string_view name, const Places& places);

// A failure message naming what is wrong with a run of `c`, or empty when the run printed
// and returned what the case says. Files are the platform's to judge.
std::string JudgeCliRun(const CliCase& c, const Places& places, int status, const std::string& out,
                        const std::string& err);

}  // namespace tolvane::cases
