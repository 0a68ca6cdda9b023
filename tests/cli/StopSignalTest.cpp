// Ctrl-C, SIGTERM and SIGHUP while a command talks to a module: the module is let out of
// configuration mode, the port is closed, what changed so far is reported, and the status
// names the signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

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

// Waits until the file at `path` holds `text` (the program traces each step as it takes it).
bool WaitForText(const std::string& path, const std::string& text) {
  for (int tries = 0; tries < 1500; ++tries) {
    if (ReadWholeFile(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(milliseconds(5));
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

// The module keeps its answer to `command` until the test lets it go (or the next command
// comes), so the signal surely comes while that answer is awaited.
SimFaults HoldingAnswerTo(const std::string& command) {
  return {.holdOn = {command}};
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
    ModuleSimulator* module = ports.Start({}, HoldingAnswerTo("AT^SPWR"));
    ASSERT_NE(module, nullptr);
    const std::string trace = ports.runtimeDir() + "/trace.txt";
    // Bandwidth goes first, then power, then the mode.
    BackgroundCli set(On(ports, {"set", "--port", "com2000", "--baud", "115200", "--trace", trace,
                                 "power=High", "bandwidth=10M", "mode=tx"}));
    ASSERT_TRUE(WaitForCommand(*module, "AT^SPWR"));
    set.Signal(c.signal);
    // The power set was out when the signal came: it is let finish once its answer comes.
    ASSERT_TRUE(WaitForText(trace, "the set under way may finish"));
    module->ReleaseHeldAnswer();
    const CliResult stopped = set.Wait();

    EXPECT_EQ(stopped.status, c.status) << stopped.out << stopped.err;
    EXPECT_NE(stopped.out.find("bandwidth  unconfirmed 20M -> 10M (Set Bandwidth Done; not read "
                               "back: stopped by " +
                               std::string(c.name) + ")"),
              std::string::npos)
        << stopped.out;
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

    // No exclusive mode or lock is left behind: the port opens again at once.
    const CliResult read = ports.Run({"read", "--port", "com2000", "--baud", "115200"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.out.find("High"), std::string::npos) << read.out;
  }
}

TEST(StopSignal, DuringAReadNothingIsPrintedAndTheModuleLeavesConfigurationMode) {
  SimulatedPorts ports;
  ModuleSimulator* module = ports.Start({}, HoldingAnswerTo("AT^GPWR"));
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
  // Nor does it say that it left configuration mode: the program is still waiting for that
  // when the second Ctrl-C comes.
  SimFaults faults;
  faults.holdOn = {"AT^GPWR", "ATE"};
  ModuleSimulator* module = ports.Start({}, faults);
  ASSERT_NE(module, nullptr);
  const std::string trace = ports.runtimeDir() + "/trace.txt";
  BackgroundCli read(
      On(ports, {"read", "--port", "com2000", "--baud", "115200", "--trace", trace}));
  ASSERT_TRUE(WaitForCommand(*module, "AT^GPWR"));
  read.Signal(SIGINT);
  // The first is being handled (the module is let out of configuration mode) when the second
  // comes.
  ASSERT_TRUE(WaitForText(trace, "stopped by SIGINT"));
  read.Signal(SIGINT);
  const CliResult killed = read.Wait();
  EXPECT_EQ(killed.status, -1) << "exited with " << killed.status;
  EXPECT_EQ(killed.signal, SIGINT);
  EXPECT_NE(killed.err.find("may still be in configuration mode"), std::string::npos)
      << killed.err;
}

// apply on one port prints its changes so far; on several ports at once every port's run is
// stopped, each module is let out, and the run's status is the worst of the ports': the
// signal's.
TEST(StopSignal, DuringAnApplyOnOneOrSeveralPortsEveryModuleIsLetOutAndTheRunIsStopped) {
  struct Case {
    int modules;
    bool json;
  };
  for (const Case c : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(std::to_string(c.modules) + " modules");
    SimulatedPorts ports;
    const std::string profile = ports.runtimeDir() + "/golden.json";
    {
      std::ofstream(profile) << R"({"format": "tolvane-profile", "schema": 1,
                                   "settings": {"power": "High", "mode": "tx"}})";
    }
    std::vector<ModuleSimulator*> modules;
    std::vector<std::string> args{"apply", "--baud", "115200", "--trace",
                                  ports.runtimeDir() + "/{com}.txt"};
    for (int i = 0; i < c.modules; ++i) {
      modules.push_back(ports.Start({}, HoldingAnswerTo("AT^SPWR"), 2000 + i));
      ASSERT_NE(modules.back(), nullptr);
      args.insert(args.end(), {"--port", "com" + std::to_string(2000 + i)});
    }
    if (c.json) args.push_back("--json");
    args.push_back(profile);
    BackgroundCli apply(On(ports, args));
    for (ModuleSimulator* module : modules) ASSERT_TRUE(WaitForCommand(*module, "AT^SPWR"));
    apply.Signal(SIGINT);
    for (int i = 0; i < c.modules; ++i) {
      const std::string trace = ports.runtimeDir() + "/com" + std::to_string(2000 + i) + ".txt";
      ASSERT_TRUE(WaitForText(trace, "the set under way may finish"));
      modules[static_cast<size_t>(i)]->ReleaseHeldAnswer();
    }
    const CliResult stopped = apply.Wait();

    EXPECT_EQ(stopped.status, 130) << stopped.out << stopped.err;
    if (c.json) {
      const nlohmann::json run = nlohmann::json::parse(stopped.out, nullptr, false);
      ASSERT_FALSE(run.is_discarded()) << stopped.out;
      EXPECT_EQ(run["status"], 130);
      ASSERT_EQ(run["ports"].size(), modules.size()) << run;
      for (const nlohmann::json& port : run["ports"]) {
        EXPECT_EQ(port["state"], "stopped") << port;
        EXPECT_EQ(port["status"], 130) << port;
        EXPECT_EQ(port["result"]["result"], "stopped") << port;
      }
    } else {
      EXPECT_NE(stopped.out.find("power      unconfirmed Middle -> High (Set Power Done!; not "
                                 "read back: stopped by SIGINT)"),
                std::string::npos)
          << stopped.out;
      EXPECT_NE(stopped.out.find("mode       not sent  p2p -> tx"), std::string::npos)
          << stopped.out;
    }
    for (ModuleSimulator* module : modules) {
      ASSERT_TRUE(module->WaitUntilCaughtUp(milliseconds(2000)));
      EXPECT_FALSE(module->configMode());
      EXPECT_EQ(module->settings().power, 3);
      EXPECT_EQ(module->settings().workMode, ModuleSettings{}.workMode);
      const std::vector<std::string> heard = module->commandsReceived();
      ASSERT_FALSE(heard.empty());
      EXPECT_EQ(heard.back(), "ATE");
    }
  }
}

}  // namespace
}  // namespace tolvane::testing
