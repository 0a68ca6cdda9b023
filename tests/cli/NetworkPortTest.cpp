// Modules behind serial device servers on the network: a real ser2net serves simulated modules
// over RFC 2217 and plain TCP, and tolvane-config reaches them by rfc2217:// and socket://.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "CliRunner.h"
#include "ReadWholeFile.h"
#include "Ser2net.h"
#include "SimulatedPort.h"
#include "TcpHold.h"

namespace tolvane::testing {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;

constexpr int kModuleBaud = 57600;

std::string Rfc2217(const Ser2net& server) {
  return "rfc2217://localhost:" + std::to_string(server.telnetPort());
}

std::string Socket(const Ser2net& server) {
  return "socket://localhost:" + std::to_string(server.rawPort());
}

// A simulated module at 57600 baud, and a ser2net in front of it whose sessions start at
// 115200, so that only a client that sets the rate through the server reaches the module.
class NetworkModule : public ::testing::Test {
 protected:
  ModuleSimulator* StartServed(const SimFaults& faults = {}, int com = 2000,
                               int serverBaud = 115200) {
    ModuleSettings settings;
    settings.uartBaud = kModuleBaud;
    settings.power = 3;
    ModuleSimulator* module = ports_.Start(settings, faults, com);
    if (module == nullptr) return nullptr;
    servers_.push_back(std::make_unique<Ser2net>(module->linkPath(), serverBaud));
    if (!servers_.back()->started()) {
      ADD_FAILURE() << "ser2net: " << servers_.back()->error();
      return nullptr;
    }
    return module;
  }

  const Ser2net& server(size_t i = 0) const { return *servers_.at(i); }

  CliResult Run(std::vector<std::string> args) const { return ports_.Run(std::move(args)); }

  SimulatedPorts ports_;
  std::vector<std::unique_ptr<Ser2net>> servers_;
};

TEST_F(NetworkModule, ReadThroughEitherKindOfServerShowsTheModuleUnderItsAddress) {
  // A plain TCP server passes bytes at its own rate: it must be the module's.
  ASSERT_NE(StartServed({}, 2000, kModuleBaud), nullptr);
  for (const std::string& port : {Rfc2217(server()), Socket(server())}) {
    SCOPED_TRACE(port);
    const CliResult read = Run({"read", "--port", port, "--baud", "57600", "--json"});
    ASSERT_EQ(read.status, 0) << read.err << server().Log();
    const json shown = json::parse(read.out, nullptr, false);
    EXPECT_EQ(shown["port"], port);
    EXPECT_EQ(shown["baud"], kModuleBaud);
    EXPECT_EQ(shown["settings"]["power"]["value"], "High") << shown;
    // Nothing is said about the code on a link that stays on this machine.
    EXPECT_EQ(read.err, "");
  }
}

// The rate is set through the server on every connect: the session starts at the server's
// 115200, the module listens at 57600, and a new UART rate is followed there.
TEST_F(NetworkModule, ASetWithANewRateReachesTheModulesLineAndIsReadBackThere) {
  ModuleSimulator* module = StartServed();
  ASSERT_NE(module, nullptr);
  const std::string port = Rfc2217(server());
  const std::string trace = ports_.runtimeDir() + "/{com}.trace";
  const CliResult set = Run({"set", "--port", port, "--baud", "57600", "--trace", trace,
                             "power=Low", "uart-baud=115200"});
  EXPECT_EQ(set.status, 0) << set.out << set.err << server().Log();
  EXPECT_NE(set.out.find("uart-baud  changed   57600 -> 115200"), std::string::npos) << set.out;
  EXPECT_EQ(module->settings().uartBaud, 115200);
  EXPECT_EQ(module->settings().power, 1);
  // The trace, named by a file-name form of the address, holds the module's bytes and the
  // connection's events, not telnet's bytes.
  const std::string traced = ReadWholeFile(ports_.runtimeDir() + "/rfc2217-localhost-" +
                                           std::to_string(server().telnetPort()) + ".trace");
  EXPECT_NE(traced.find("the server confirmed 57600 baud"), std::string::npos) << traced;
  EXPECT_NE(traced.find("the server confirmed 115200 baud"), std::string::npos) << traced;
  EXPECT_NE(traced.find(R"(sent     "AT^SBR=115200")"), std::string::npos) << traced;
  EXPECT_EQ(traced.find("\\xff"), std::string::npos) << traced;

  const CliResult read = Run({"read", "--port", port, "--baud", "115200"});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("power      Low"), std::string::npos) << read.out;
}

TEST_F(NetworkModule, AFleetOfNetworkAndLocalModulesRunsSideBySide) {
  ASSERT_NE(StartServed({}, 2000), nullptr);
  ASSERT_NE(StartServed({}, 2001), nullptr);
  ModuleSettings local;
  local.uartBaud = kModuleBaud;
  ASSERT_NE(ports_.Start(local, {}, 2002), nullptr);
  const std::vector<std::string> names{Rfc2217(server(0)), Rfc2217(server(1)), "com2002"};
  const CliResult read = Run({"read", "--port", names[0] + "," + names[1], "--port", names[2],
                              "--baud", "auto", "--json"});
  ASSERT_EQ(read.status, 0) << read.out << read.err;
  const json run = json::parse(read.out, nullptr, false);
  ASSERT_EQ(run["ports"].size(), 3u) << run;
  std::vector<std::string> seen;
  for (const json& port : run["ports"]) {
    seen.push_back(port["port"]);
    EXPECT_EQ(port["state"], "ok") << port;
    EXPECT_EQ(port["baud"], kModuleBaud) << port;
  }
  EXPECT_EQ(seen, names);
}

TEST_F(NetworkModule, AServerThatRefusesSaysWhyInItsOwnWords) {
  ASSERT_NE(StartServed(), nullptr);
  const std::string port = Rfc2217(server());
  // Another client has the module: the server says so and closes.
  {
    TcpHold other("localhost", server().telnetPort());
    ASSERT_TRUE(other.connected());
    const CliResult read = Run({"read", "--port", port, "--baud", "57600"});
    EXPECT_EQ(read.status, 2);
    EXPECT_NE(read.err.find("cannot open " + port + ": Port already in use"), std::string::npos)
        << read.err;
  }
  // Nothing listens there.
  const CliResult refused = Run({"read", "--port", "rfc2217://127.0.0.1:1", "--baud", "57600"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("cannot open rfc2217://127.0.0.1:1: connection refused"),
            std::string::npos)
      << refused.err;
}

// The module goes away as the power set arrives: the server drops the connection, which is
// reported as a lost line, with what changed so far.
TEST_F(NetworkModule, AModuleGoneMidSetIsALostLine) {
  SimFaults faults;
  faults.hangupOn = "AT^SPWR";
  ModuleSimulator* module = StartServed(faults);
  ASSERT_NE(module, nullptr);
  const std::string port = Rfc2217(server());
  const CliResult set =
      Run({"set", "--port", port, "--baud", "57600", "bandwidth=10M", "power=Low", "mode=tx"});
  EXPECT_EQ(set.status, 3) << set.out << set.err;
  EXPECT_NE(set.out.find("bandwidth  unconfirmed 20M -> 10M (Set Bandwidth Done; not read back: "
                         "the line was lost)"),
            std::string::npos)
      << set.out;
  EXPECT_NE(set.out.find("mode       not sent"), std::string::npos) << set.out;
  EXPECT_NE(set.err.find("the line to " + port + " was lost as power was set"), std::string::npos)
      << set.err;
}

TEST_F(NetworkModule, CtrlCLetsTheModuleOutBeforeTheConnectionCloses) {
  ModuleSimulator* module = StartServed({.holdOn = {"AT^GPWR"}});
  ASSERT_NE(module, nullptr);
  CliRun run;
  run.args = {"read", "--port", Rfc2217(server()), "--baud", "57600"};
  run.runtimeDir = ports_.runtimeDir();
  BackgroundCli read(run);
  for (int tries = 0; tries < 500 && module->commandsReceived().size() < 3; ++tries) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  read.Signal(SIGINT);
  const CliResult stopped = read.Wait();
  EXPECT_EQ(stopped.status, 130) << stopped.err;
  ASSERT_TRUE(module->WaitUntilCaughtUp(milliseconds(2000)));
  EXPECT_FALSE(module->configMode());
  EXPECT_EQ(module->commandsReceived().back(), "ATE");
}

// What a plain TCP port cannot do, and names that are no port, are refused before anything is
// sent.
TEST(NetworkPortWords, WhatCannotWorkIsRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::string raw = "socket://127.0.0.1:1";
  const std::vector<Case> cases{
      {{"read", "--port", raw, "--baud", "auto"}, "--baud auto is refused there"},
      {{"detect", "--port", raw}, "detect is refused there"},
      {{"set", "--port", raw, "--baud", "57600", "uart-baud=115200"},
       "a new uart-baud is refused there"},
      {{"read", "--port", "rfc2217://bench-3", "--baud", "57600"}, "rfc2217://HOST:PORT"},
      {{"read", "--port", "telnet://bench-3:7001", "--baud", "57600"}, "socket://HOST:PORT"},
      {{"read", "--port", "rfc2217://::1:7001", "--baud", "57600"}, "rfc2217://HOST:PORT"},
      {{"read", "--port", raw + "," + raw, "--baud", "57600"}, raw + " is given twice"},
  };
  SimulatedPorts none;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliResult result = none.Run(c.args);
    EXPECT_EQ(result.status, 2) << result.out << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

// A module that stays silent behind a plain TCP server: the hint is the server's rate, since
// detect cannot be used there.
TEST_F(NetworkModule, SilenceThroughAPlainTcpServerPointsAtTheServersRate) {
  ASSERT_NE(StartServed({.silent = true}, 2000, kModuleBaud), nullptr);
  const CliResult read = Run({"read", "--port", Socket(server()), "--baud", "57600"});
  EXPECT_EQ(read.status, 1) << read.err;
  EXPECT_NE(read.err.find("Check that --baud is the rate the server is set to"), std::string::npos)
      << read.err;
  EXPECT_EQ(read.err.find("detect"), std::string::npos) << read.err;
}

// A name that is not this machine's: a code set there crosses the network as the module takes
// it, and the user is told so before it goes.
TEST(NetworkPortWords, ACodeForAPortAcrossTheNetworkIsWarnedOf) {
  SimulatedPorts none;
  const CliResult set = none.Run(
      {"set", "--port", "rfc2217://module.invalid:7001", "--baud", "57600", "key=135790"});
  EXPECT_EQ(set.status, 2) << set.err;
  EXPECT_NE(set.err.find("warning: rfc2217://module.invalid:7001 is reached across the network"),
            std::string::npos)
      << set.err;
  EXPECT_EQ(set.err.find("135790"), std::string::npos) << set.err;
}

}  // namespace
}  // namespace tolvane::testing
