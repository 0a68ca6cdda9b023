#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "Ser2net.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "module-sim/ModuleSimulator.h"
#include "serial/NetworkPort.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;
using testing::Ser2net;
using testing::TempDir;
using testing::WaitUntil;

constexpr int kModuleBaud = 115200;

// The module simulator on a pseudo-terminal, served by a real ser2net on localhost.
class Ser2netTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimConfig config;
    config.portDirectory = dir_.path() + "/ports";
    config.settings.uartBaud = kModuleBaud;
    module_ = std::make_unique<ModuleSimulator>(config);
    ASSERT_TRUE(module_->Start()) << module_->lastError();
    server_ = std::make_unique<Ser2net>(module_->linkPath(), kModuleBaud);
    ASSERT_TRUE(server_->started()) << server_->error();
    options_.replyTimeoutMs = 5000;
    // Long enough for the server's refusal of a second client to come on a loaded machine;
    // each plain TCP open that succeeds waits it out.
    options_.refusalWaitMs = 1000;
  }

  NetworkAddress Address(NetworkKind kind) const {
    const int port = kind == NetworkKind::Rfc2217 ? server_->telnetPort() : server_->rawPort();
    return {kind, "localhost", port};
  }

  OpenResult Open(NetworkKind kind, int baud, std::unique_ptr<SerialPort>& port) const {
    return OpenNetworkPort(Address(kind), baud, port, options_);
  }

  // Opens once the device is free: the server lets it go a moment after the previous
  // session's client has closed, and turns clients away as in use until then.
  OpenResult OpenWhenFree(NetworkKind kind, int baud, std::unique_ptr<SerialPort>& port) const {
    OpenResult result;
    WaitUntil([&] {
      result = Open(kind, baud, port);
      return result.problem != OpenProblem::InUse;
    }, 5s);
    return result;
  }

  // Sends `command` and collects the answer until it holds `wanted` (or the patience ends).
  static std::string Ask(SerialPort& port, std::string_view command, std::string_view wanted) {
    port.Write(command);
    std::string answer;
    char buffer[256];
    WaitUntil([&] {
      answer.append(buffer, port.Poll(buffer, sizeof buffer));
      return answer.find(wanted) != std::string::npos || port.Lost();
    }, 5s);
    return answer;
  }

  TempDir dir_;
  std::unique_ptr<ModuleSimulator> module_;
  std::unique_ptr<Ser2net> server_;
  NetworkOpenOptions options_;
};

TEST_F(Ser2netTest, ModuleAnswersThroughEitherKindOfServer) {
  for (NetworkKind kind : {NetworkKind::Rfc2217, NetworkKind::RawSocket}) {
    std::unique_ptr<SerialPort> port;
    const OpenResult result = OpenWhenFree(kind, kModuleBaud, port);
    ASSERT_EQ(result.status, OpenStatus::Opened) << result.detail << "\n" << server_->Log();
    EXPECT_NE(Ask(*port, "+++", "Enter Config Mode").find("Enter Config Mode"), std::string::npos)
        << Address(kind).Name();
    EXPECT_NE(Ask(*port, "ATE", "Exit Config Mode").find("Exit Config Mode"), std::string::npos)
        << Address(kind).Name();
  }
}

TEST_F(Ser2netTest, RateSetByTheClientReachesTheLineForItsSessionOnly) {
  {
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(Open(NetworkKind::Rfc2217, 9600, port).status, OpenStatus::Opened);
    port->Write("+++");
    EXPECT_TRUE(WaitUntil([&] { return !module_->commandsAtWrongRate().empty(); }, 5s));
    EXPECT_TRUE(module_->commandsReceived().empty());
  }
  // The next session starts at the server's own rate again.
  std::unique_ptr<SerialPort> port;
  ASSERT_EQ(OpenWhenFree(NetworkKind::RawSocket, 0, port).status, OpenStatus::Opened);
  EXPECT_NE(Ask(*port, "+++", "Enter Config Mode").find("Enter Config Mode"), std::string::npos);
}

TEST_F(Ser2netTest, SecondClientIsTurnedAwayAsInUse) {
  for (NetworkKind kind : {NetworkKind::Rfc2217, NetworkKind::RawSocket}) {
    std::unique_ptr<SerialPort> first;
    ASSERT_EQ(OpenWhenFree(kind, kModuleBaud, first).status, OpenStatus::Opened);
    std::unique_ptr<SerialPort> second;
    const OpenResult result = Open(kind, kModuleBaud, second);
    EXPECT_EQ(result.problem, OpenProblem::InUse) << Address(kind).Name();
    EXPECT_EQ(result.detail, "Port already in use");
    EXPECT_EQ(second, nullptr);
  }
}

TEST_F(Ser2netTest, MissingDeviceIsNoDeviceInTheServersWords) {
  module_->Stop();
  for (NetworkKind kind : {NetworkKind::Rfc2217, NetworkKind::RawSocket}) {
    std::unique_ptr<SerialPort> port;
    const OpenResult result = Open(kind, kModuleBaud, port);
    EXPECT_EQ(result.problem, OpenProblem::NoDevice) << Address(kind).Name();
    EXPECT_TRUE(result.detail.starts_with("Device open failure")) << result.detail;
    EXPECT_EQ(port, nullptr);
  }
}

TEST_F(Ser2netTest, ModuleGoneMidSessionLosesThePort) {
  std::unique_ptr<SerialPort> port;
  ASSERT_EQ(Open(NetworkKind::Rfc2217, kModuleBaud, port).status, OpenStatus::Opened);
  ASSERT_NE(Ask(*port, "+++", "Enter Config Mode").find("Enter Config Mode"), std::string::npos);
  module_->Stop();
  EXPECT_TRUE(WaitUntil([&] {
    char buffer[64];
    port->Poll(buffer, sizeof buffer);
    return port->Lost();
  }, 5s));
}

}  // namespace
}  // namespace tolvane
