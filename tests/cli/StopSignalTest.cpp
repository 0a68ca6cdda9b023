// Ctrl-C, SIGTERM and SIGHUP while a command talks to a module: the module is let out of
// configuration mode, the port is closed, what changed so far is reported, and the status
// names the signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ReadWholeFile.h"
#include "SimulatedPort.h"

namespace tolvane::testing {
namespace {

using std::chrono::milliseconds;

// Waits until the module has heard a command that begins with `name`.
bool WaitForCommand(const ModuleSimulator& module, const std::string& name) {
  for (int tries = 0; tries < 1500; ++tries) {
    const std::vector<std::string> heard = module.commandsReceived();
    if (std::any_of(heard.begin(), heard.end(),
                    [&](const std::string& command) { return command.starts_with(name); })) {
      return true;
    }
    std::this_thread::sleep_for(milliseconds(20));
  }
  return false;
}

// A run of `args` against the simulated ports.
CliRun On(const SimulatedPorts& ports, std::vector<std::string> args) {
  CliRun run;
  run.args = std::move(args);
  run.runtimeDir = ports.runtimeDir();
  return run;
}

// The module answers slowly, so the signal comes while an answer is awaited.
SimFaults Slowed() {
  return {.answerDelayMs = 300};
}

struct StopCase {
  int signal;
  const char* name;
  int status;
};

TEST(StopSignal, DuringASetTheModuleLeavesConfigurationModeAndTheChangesSoFarAreReported) {
  const std::vector<StopCase> cases{
      {SIGINT, "SIGINT", 130}, {SIGTERM, "SIGTERM", 143}, {SIGHUP, "SIGHUP", 129}};
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedPorts ports;
    ModuleSimulator* module = ports.Start({}, Slowed());
    ASSERT_NE(module, nullptr);
    const std::string trace = ports.runtimeDir() + "/trace.txt";
    // Bandwidth goes first, then power, then the mode.
    BackgroundCli set(On(ports, {"set", "--port", "com2000", "--baud", "115200", "--trace", trace,
                                 "power=High", "bandwidth=10M", "mode=tx"}));
    ASSERT_TRUE(WaitForCommand(*module, "AT^SPWR"));
    set.Signal(c.signal);
    const CliResult stopped = set.Wait();

    EXPECT_EQ(stopped.status, c.status) << stopped.out << stopped.err;
    EXPECT_NE(stopped.out.find("bandwidth  unconfirmed 20M -> 10M (Set Bandwidth Done; not read "
                               "back: stopped by " +
                               std::string(c.name) + ")"),
              std::string::npos)
        << stopped.out;
    // The power set was out when the signal came: it was let finish.
    EXPECT_NE(stopped.out.find("power      unconfirmed Middle -> High (Set Power Done!; not read "
                               "back: stopped by " +
                               std::string(c.name) + ")"),
              std::string::npos)
        << stopped.out;
    EXPECT_NE(stopped.out.find("mode       not sent  p2p -> tx"), std::string::npos) << stopped.out;
    EXPECT_NE(stopped.err.find("stopped by " + std::string(c.name)), std::string::npos)
        << stopped.err;

    ASSERT_TRUE(module->WaitUntilCaughtUp(milliseconds(2000)));
    EXPECT_FALSE(module->configMode());
    const std::vector<std::string> heard = module->commandsReceived();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "ATE");
    EXPECT_TRUE(std::none_of(heard.begin(), heard.end(), [](const std::string& command) {
      return command.starts_with("AT^SSMOD");
    }));
    const std::string traced = ReadWholeFile(trace);
    EXPECT_NE(traced.find("stopped by " + std::string(c.name)), std::string::npos);
    EXPECT_TRUE(traced.ends_with("port closed\n")) << traced;

    // No exclusive mode or lock is left behind: the port opens again at once (once the slow
    // module's answer to "ATE" has gone out, so that it is not taken for one to the next "+++").
    ASSERT_TRUE(module->WaitForOutputSettled(milliseconds(2000)));
    const CliResult read = ports.Run({"read", "--port", "com2000", "--baud", "115200"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.out.find("High"), std::string::npos) << read.out;
  }
}

TEST(StopSignal, DuringAReadNothingIsPrintedAndTheModuleLeavesConfigurationMode) {
  SimulatedPorts ports;
  ModuleSimulator* module = ports.Start({}, Slowed());
  ASSERT_NE(module, nullptr);
  BackgroundCli read(On(ports, {"read", "--port", "com2000", "--baud", "115200"}));
  ASSERT_TRUE(WaitForCommand(*module, "AT^GPWR"));
  read.Signal(SIGINT);
  const CliResult stopped = read.Wait();
  EXPECT_EQ(stopped.status, 130) << stopped.err;
  EXPECT_EQ(stopped.out, "");
  EXPECT_NE(stopped.err.find("stopped by SIGINT"), std::string::npos) << stopped.err;
  ASSERT_TRUE(module->WaitUntilCaughtUp(milliseconds(2000)));
  EXPECT_FALSE(module->configMode());
}

TEST(StopSignal, ASecondCtrlCEndsTheProgramAtOnce) {
  SimulatedPorts ports;
  ModuleSimulator* module = ports.Start({}, Slowed());
  ASSERT_NE(module, nullptr);
  const std::string trace = ports.runtimeDir() + "/trace.txt";
  BackgroundCli read(
      On(ports, {"read", "--port", "com2000", "--baud", "115200", "--trace", trace}));
  ASSERT_TRUE(WaitForCommand(*module, "AT^GPWR"));
  read.Signal(SIGINT);
  // The first is being handled (the module is let out of configuration mode) when the second
  // comes.
  bool handling = false;
  for (int tries = 0; tries < 500 && !handling; ++tries) {
    handling = ReadWholeFile(trace).find("stopped by SIGINT") != std::string::npos;
    if (!handling) std::this_thread::sleep_for(milliseconds(5));
  }
  ASSERT_TRUE(handling);
  read.Signal(SIGINT);
  const CliResult killed = read.Wait();
  EXPECT_EQ(killed.status, -1) << "exited with " << killed.status;
}

}  // namespace
}  // namespace tolvane::testing
