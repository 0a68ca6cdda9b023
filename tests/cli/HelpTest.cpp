/*
 * Checks what the program prints when it is asked for help or its version, or is given a mistaken
 * command line. Each test passes word lists to the program and compares exit status and text with
 * what is expected. Help and version go to standard output with status 0, mistakes to standard
 * error with status 2. No simulated module is started, so each mistake has to be found from the
 * words themselves or the files they name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CliRunner.h"

namespace tolvane::testing {
namespace {

// Runs the program with nothing but its words. The width test fills in the same CliRun by hand
// because it also has to set an environment variable.
CliResult RunProgram(std::vector<std::string> args) {
  return RunCli({std::move(args), {}, std::nullopt, false});
}

// The help as one line: what it says, wherever it was wrapped.
std::string Unwrapped(const std::string& help) {
  std::string text;
  for (const char c : help) {
    const bool blank = c == ' ' || c == '\n';
    // Drops leading blanks and all but the first of a run, so "held by\n      another program"
    // becomes "held by another program" and a phrase is found even where a line break splits it.
    if (blank && (text.empty() || text.back() == ' ')) continue;
    text += blank ? ' ' : c;
  }
  return text;
}

// An empty command stands for the help of the program itself.
struct HelpCase {
  std::vector<std::string> command;
  std::vector<std::string> mentions;
};

TEST(Help, EveryCommandAndOptionIsDescribed) {
  const std::vector<HelpCase> cases{
      {{},
       {"ports", "detect", "read", "save", "set", "apply", "verify", "--version", "Exit status"}},
      {{"ports"}, {"--json", "held by another program", "no permission"}},
      {{"detect"}, {"--port comN", "--polls-per-rate", "--trace FILE", "--with-key", "+++"}},
      {{"read"}, {"--port comN", "--baud", "128000", "--json", "--trace FILE", "--with-key"}},
      {{"save"}, {"--port comN", "--baud", "FILE", "--trace FILE", "--with-key", "owner only"}},
      {{"set"},
       {"--port comN", "--baud", "SETTING=VALUE", "power=Low|Middle|High", "key=CODE|off",
        "channel=CHANNEL|hopping", "mode=p2p|tx|repeater", "uart-baud=", "bandwidth=",
        "band=800MHz", "--trace FILE", "--with-key", "nothing is sent"}},
      {{"apply"},
       {"--port comN", "--baud", "FILE", "--dry-run", "--json", "--trace FILE", "--with-key"}},
      {{"verify"}, {"--port comN", "--baud", "FILE", "standard input", "--json", "--with-key"}},
  };
  for (const HelpCase& c : cases) {
    std::vector<std::string> args = c.command;
    // Appended before args[0] is used below, so that element exists even for the empty command.
    args.push_back("--help");
    const CliResult result = RunProgram(args);
    EXPECT_EQ(result.status, 0) << args[0];
    const std::string text = Unwrapped(result.out);
    for (const std::string& mention : c.mentions) {
      EXPECT_NE(text.find(mention), std::string::npos)
          << (c.command.empty() ? "program" : c.command[0]) << " --help lacks " << mention;
    }
  }
}

// Each help is wrapped to the width it is shown in (COLUMNS, where standard output is no
// terminal), and fills it rather than a narrower one.
TEST(Help, IsWrappedToTheWidthItIsShownIn) {
  const std::vector<std::vector<std::string>> helps{
      {"--help"}, {"detect", "--help"}, {"set", "--help"}, {"apply", "--help"}};
  // Two widths, so that a fixed wrap cannot pass both: the longest line must be 71 to 90
  // characters at the first and 113 to 132 at the second.
  for (const size_t width : {90u, 132u}) {
    for (const std::vector<std::string>& args : helps) {
      SCOPED_TRACE(args[0] + " at " + std::to_string(width));
      CliRun run{args, {}, std::nullopt, false};
      run.environment = {{"COLUMNS", std::to_string(width)}};
      const CliResult result = RunCli(run);
      EXPECT_EQ(result.status, 0);
      size_t longest = 0;
      size_t start = 0;
      // Measures each line without its newline. Text after the last newline would not be counted.
      for (size_t end; (end = result.out.find('\n', start)) != std::string::npos; start = end + 1) {
        longest = std::max(longest, end - start);
      }
      EXPECT_LE(longest, width) << result.out;
      EXPECT_GT(longest, width - 20) << result.out;
    }
  }
}

TEST(Help, VersionIsPrinted) {
  const CliResult result = RunProgram({"--version"});
  EXPECT_EQ(result.status, 0);
  // Found at position 0, so the output must begin with it; only the major version is fixed, and
  // later 1.x releases pass.
  EXPECT_EQ(result.out.rfind("tolvane-config 1.", 0), 0u) << result.out;
  EXPECT_NE(result.out.find("\nCopyright (c) 2026 Tolvane developers\n"), std::string::npos)
      << result.out;
}

// The cause is a part of the message, not the whole of it.
struct UsageCase {
  std::vector<std::string> args;
  std::string cause;
};

TEST(Usage, MistakesExitWithTwoAndOneLineNamingTheCause) {
  // Several cases sit close to valid input: 115201 is one off a real rate, and "raed" is near
  // enough to a command to get a suggestion, while "fly" gets the list of commands instead.
  const std::vector<UsageCase> cases{
      {{}, "A subcommand is required"},
      {{"fly"}, "unknown command \"fly\" (commands: ports, detect, read"},
      {{"raed"}, "unknown command \"raed\"; did you mean \"read\"?"},
      {{"verfy", "--port", "com2000"}, "did you mean \"verify\"?"},
      {{"Ports"}, "did you mean \"ports\"?"},
      {{"--port", "com2000", "read", "--baud", "115200"},
       "the option \"--port\" comes before the command"},
      {{"--json", "ports"}, "the option \"--json\" comes before the command"},
      {{"--colour", "read"}, "unknown option \"--colour\" before the command"},
      {{"read", "--port", "com2000"}, "--baud is required"},
      {{"read", "--baud", "115200"}, "--port is required"},
      {{"read", "--port", "ttyUSB0", "--baud", "115200"}, "--port"},
      {{"read", "--port", "com2049", "--baud", "115200"}, "--port"},
      {{"read", "--port", "com2000", "--baud", "115201"}, "--baud"},
      {{"read", "--port", "com2000", "--baud", "115200", "--colour"}, "--colour"},
      {{"detect", "--polls-per-rate", "0"}, "--polls-per-rate"},
      {{"save", "--port", "com2000", "--baud", "115200"}, "FILE is required"},
      {{"set", "--port", "com2000", "--baud", "115200"}, "SETTING=VALUE is required"},
      {{"set", "--port", "com2000", "--baud", "115200", "power=Max"}, "invalid power"},
      {{"apply", "--port", "com2000", "--baud", "115200", "/nonexistent/profile.json"},
       "cannot read /nonexistent/profile.json"},
      {{"read", "--port", "com2000", "--baud", "115200", "--trace", "/nonexistent/t.txt"},
       "cannot write the trace file"},
  };
  for (const UsageCase& c : cases) {
    const CliResult result = RunProgram(c.args);
    // The first case has no words at all, so args[0] may not be read for it.
    const std::string shown = c.args.empty() ? "(nothing)" : c.args[0];
    EXPECT_EQ(result.status, 2) << shown << ": " << result.err;
    EXPECT_NE(result.err.find(c.cause), std::string::npos) << shown << ": " << result.err;
    // Exactly one newline: a usage text or a second message after the cause would fail here.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.rfind("tolvane-config", 0), 0u) << result.err;
  }
}

}  // namespace
}  // namespace tolvane::testing
