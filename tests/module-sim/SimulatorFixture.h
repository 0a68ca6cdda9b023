#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AnswerCases.h"
#include "PtyClient.h"
#include "TempDir.h"
#include "module-sim/ModuleSimulator.h"

namespace tolvane::testing {

// A simulator linked into a temporary port directory, and a raw client on its line.
class SimulatorTest : public ::testing::Test {
 protected:
  void StartSimulator(SimConfig config = {}) {
    config.portDirectory = portDirectory();
    simulator_ = std::make_unique<ModuleSimulator>(std::move(config));
    ASSERT_TRUE(simulator_->Start()) << simulator_->lastError();
    ConnectClient(simulator_->settings().uartBaud);
  }

  void ConnectClient(int baud) {
    client_ = std::make_unique<PtyClient>(simulator_->linkPath(), baud);
    ASSERT_TRUE(client_->isOpen()) << simulator_->linkPath();
  }

  void EnterConfigMode() { ASSERT_EQ(client_->Ask("+++"), kEnter); }

  // Sends a command that should get no answer and returns what came anyway.
  std::string SendUnanswered(std::string_view command) {
    client_->Send(command);
    return client_->ReadFor(300ms);
  }

  std::string portDirectory() const { return dir_.path() + "/ports"; }

  TempDir dir_;
  std::unique_ptr<ModuleSimulator> simulator_;
  std::unique_ptr<PtyClient> client_;
};

}  // namespace tolvane::testing
