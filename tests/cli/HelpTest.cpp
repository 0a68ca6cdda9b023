#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CliRunner.h"

namespace tolvane::testing {
namespace {

CliResult RunProgram(std::vector<std::string> args) {
  return RunCli({std::move(args), {}, std::nullopt, false});
}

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
    args.push_back("--help");
    const CliResult result = RunProgram(args);
    EXPECT_EQ(result.status, 0) << args[0];
    for (const std::string& mention : c.mentions) {
      EXPECT_NE(result.out.find(mention), std::string::npos)
          << (c.command.empty() ? "program" : c.command[0]) << " --help lacks " << mention;
    }
  }
}

TEST(Help, VersionIsPrinted) {
  const CliResult result = RunProgram({"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.rfind("tolvane-config 1.", 0), 0u) << result.out;
}

struct UsageCase {
  std::vector<std::string> args;
  std::string cause;
};

TEST(Usage, MistakesExitWithTwoAndOneLineNamingTheCause) {
  const std::vector<UsageCase> cases{
      {{}, "A subcommand is required"},
      {{"fly"}, "fly"},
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
    const std::string shown = c.args.empty() ? "(nothing)" : c.args[0];
    EXPECT_EQ(result.status, 2) << shown << ": " << result.err;
    EXPECT_NE(result.err.find(c.cause), std::string::npos) << shown << ": " << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.rfind("tolvane-config", 0), 0u) << result.err;
  }
}

}  // namespace
}  // namespace tolvane::testing
