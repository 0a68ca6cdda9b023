// How the program reports a module that is silent, still starting, answers nonsense or refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SimulatedPort.h"

namespace tolvane::testing {
namespace {

using nlohmann::json;

CliResult Read(SimulatedPorts& ports, bool asJson = false) {
  std::vector<std::string> args{"read", "--port", "com2000", "--baud", "115200"};
  if (asJson) args.push_back("--json");
  return ports.Run(args);
}

TEST(SilentModule, ReadAndDetectSayNoModuleAnswered) {
  SimulatedPorts ports;
  ASSERT_NE(ports.Start({}, {.silent = true}), nullptr);
  const CliResult read = Read(ports);
  EXPECT_EQ(read.status, 1);
  EXPECT_NE(read.out.find("Getting Parameters Failed!"), std::string::npos) << read.out;
  EXPECT_NE(read.err.find("did not answer at 115200 baud"), std::string::npos) << read.err;
  const CliResult detect = ports.Run({"detect", "--port", "com2000"});
  EXPECT_EQ(detect.status, 1);
  EXPECT_EQ(detect.out, "");
  EXPECT_NE(detect.err.find("no module answered on com2000"), std::string::npos) << detect.err;
}

// Whatever the command, a module that does not answer is named with why, and the usual cause,
// a wrong rate, with how to find the rate; one that is still starting needs only time. Only a
// command that would have changed settings says that nothing was changed.
TEST(SilentModule, EveryCommandSaysWhyAndHowToFindTheRateAndOnlyASetNothingWasChanged) {
  const TempDir files;
  const std::string profile = files.WriteFile(
      "profile.json",
      R"({"format": "tolvane-profile", "schema": 1, "settings": {"power": "High"}})");
  const std::vector<std::string> link{"--port", "com2000", "--baud", "115200"};
  struct Command {
    std::vector<std::string> words;
    bool changes;  // it would have changed settings
  };
  const std::vector<Command> commands{{{"read"}, false},
                                      {{"save", files.path() + "/saved.json"}, false},
                                      {{"set", "power=High"}, true},
                                      {{"apply", profile}, true},
                                      {{"verify", profile}, false},
                                      {{"apply", "--dry-run", profile}, false}};
  struct Case {
    SimFaults faults;
    std::vector<std::string> says;
    std::string never;
  };
  const std::vector<Case> cases{
      {{.silent = true},
       {"the module on com2000 did not answer at 115200 baud",
        "tolvane-config detect --port com2000"},
       "starting"},
      {{.bootMs = 600000}, {"still starting"}, "detect"},
  };
  for (const Case& c : cases) {
    SimulatedPorts module;
    ASSERT_NE(module.Start({}, c.faults), nullptr);
    for (const Command& command : commands) {
      std::vector<std::string> args{command.words.front()};
      args.insert(args.end(), link.begin(), link.end());
      args.insert(args.end(), command.words.begin() + 1, command.words.end());
      SCOPED_TRACE(::testing::PrintToString(args) + (c.faults.silent ? " silent" : " booting"));
      const CliResult result = module.Run(args);
      EXPECT_EQ(result.status, 1) << result.err;
      for (const std::string& text : c.says) {
        EXPECT_NE(result.err.find(text), std::string::npos) << result.err;
      }
      EXPECT_EQ(result.err.find(c.never), std::string::npos) << result.err;
      EXPECT_EQ(result.err.find("nothing was changed") != std::string::npos, command.changes)
          << result.err;
    }
  }
}

TEST(BootingModule, IsReportedAsBooting) {
  SimulatedPorts ports;
  ASSERT_NE(ports.Start({}, {.bootMs = 600000}), nullptr);
  const CliResult read = Read(ports, true);
  EXPECT_EQ(read.status, 1);
  const json shown = json::parse(read.out, nullptr, false);
  EXPECT_EQ(shown["answered"], false);
  EXPECT_EQ(shown["booting"], true);
  EXPECT_EQ(shown["failure"], "Device is booting, Please wait!");
  const CliResult detect = ports.Run({"detect", "--port", "com2000"});
  EXPECT_EQ(detect.status, 1);
  EXPECT_EQ(detect.out, "com2000 115200 booting\n");
  EXPECT_NE(detect.err.find("still booting"), std::string::npos) << detect.err;
}

// A module that answers a second late: beyond all that detect waits at a rate by default
// (three polls, then three more for a late confirmation), within the longest wait it can be
// given. Both margins are several poll periods wide.
TEST(SlowModule, IsFoundOnlyWhenDetectWaitsLongerAtEachRate) {
  SimulatedPorts ports;
  ModuleSimulator* module = ports.Start({.uartBaud = 9600}, {.answerDelayMs = 1000});
  ASSERT_NE(module, nullptr);
  const CliResult quick = ports.Run({"detect", "--port", "com2000"});
  EXPECT_EQ(quick.status, 1) << quick.out;
  EXPECT_EQ(quick.out, "");
  // Whether or not its late answers left it in configuration mode, it answers "+++".
  ASSERT_TRUE(module->WaitForOutputSettled(std::chrono::milliseconds(5000)));
  const CliResult patient = ports.Run({"detect", "--port", "com2000", "--polls-per-rate", "16"});
  EXPECT_EQ(patient.status, 0) << patient.err;
  EXPECT_EQ(patient.out, "com2000 9600\n");
}

// Firmware that writes its answer in small pieces, the last of them after detect's last poll
// at the rate: the answer is read to its end, not cut off there and judged as silence.
TEST(SlowModule, AConfirmationStillArrivingAtDetectsLastPollIsReadToItsEnd) {
  SimulatedPorts ports;
  // "\r\nEnter Config Mode\r\n" in ten pieces 60 ms apart: on the line from about 30 ms
  // after "+++" to past 500 ms, with a piece in every poll period.
  ASSERT_NE(ports.Start({.uartBaud = 9600}, {.chunks = 10, .chunkGapMs = 60}), nullptr);
  const CliResult detect = ports.Run({"detect", "--port", "com2000", "--polls-per-rate", "2"});
  EXPECT_EQ(detect.status, 0) << detect.err;
  EXPECT_EQ(detect.out, "com2000 9600\n");
}

struct StepFault {
  std::string command{};  // the read that fails
  bool silent = false;    // true: no answer; false: an answer without the tokens
  std::string setting{};
  std::string log{};  // what the dialog logs for it
};

TEST(FailedRead, TheSettingIsUnknownWithTheDialogsLineAndTheOthersAreRead) {
  const std::vector<StepFault> cases{
      {.command = "AT^GPWR", .silent = true, .setting = "power", .log = "Get Power Failed!"},
      {.command = "AT^GBR", .setting = "uart-baud", .log = "Get Baudrate Failed!"},
      {.command = "AT^GKEY", .silent = true, .setting = "key", .log = "Get Encryption Code Failed"},
      {.command = "AT^GBW", .setting = "bandwidth", .log = "Get Bandwidth Failed!"},
      {.command = "AT^GSDMD", .setting = "mode", .log = "Get Working Mode Failed!"},
  };
  for (const StepFault& c : cases) {
    SimulatedPorts ports;
    SimFaults faults;
    (c.silent ? faults.silentOn : faults.garbleOn).push_back(c.command);
    ASSERT_NE(ports.Start({}, faults), nullptr);
    const CliResult read = Read(ports, true);
    EXPECT_EQ(read.status, 1) << c.command;
    const json settings = json::parse(read.out, nullptr, false)["settings"];
    for (const auto& [key, setting] : settings.items()) {
      if (key == c.setting) {
        EXPECT_EQ(setting["status"], "unknown") << c.command;
        EXPECT_EQ(setting["log"], c.log) << c.command;
        EXPECT_FALSE(setting.contains("value")) << c.command;
      } else {
        EXPECT_EQ(setting["status"], "known") << c.command << " " << key << ": " << setting;
      }
    }
    EXPECT_NE(read.err.find("some settings could not be read"), std::string::npos);
  }
}

struct RefusedSet {
  ModuleModel model;
  std::string word;
  std::string setting;
};

TEST(RefusedSet, ASettingTheUnitDoesNotOfferFailsAndTheRestIsChangedInPart) {
  const std::vector<RefusedSet> cases{
      {ModuleModel::Compact, "band=800MHz", "band"},
      {ModuleModel::Ground, "mode=repeater", "mode"},
      {ModuleModel::Legacy, "mode=p2p", "mode"},
  };
  for (const RefusedSet& c : cases) {
    SimulatedPorts ports;
    ModuleSettings settings;
    settings.model = c.model;
    settings.workMode = 2;
    ModuleSimulator* module = ports.Start(settings);
    ASSERT_NE(module, nullptr);
    const CliResult set =
        ports.Run({"set", "--port", "com2000", "--baud", "115200", "power=High", c.word});
    EXPECT_EQ(set.status, 3) << c.word;
    EXPECT_NE(set.out.find(c.setting), std::string::npos);
    EXPECT_NE(set.out.find("failed"), std::string::npos) << set.out;
    EXPECT_NE(set.out.find("does not offer"), std::string::npos) << set.out;
    EXPECT_NE(set.out.find("power      changed"), std::string::npos) << set.out;
    EXPECT_EQ(module->settings().power, 3);
    EXPECT_EQ(module->settings().band, settings.band);
    EXPECT_EQ(module->settings().workMode, settings.workMode);
  }
}

// The adapter is pulled as the set goes out: the set may or may not have reached the module,
// so it is unconfirmed, what follows is not sent, and the lost line is named as such.
TEST(LostModule, ASetCutOffByAHangUpIsUnconfirmedAndTheLineIsNamedLost) {
  SimulatedPorts ports;
  SimFaults faults;
  faults.hangupOn = "AT^SPWR";
  ModuleSimulator* module = ports.Start({}, faults);
  ASSERT_NE(module, nullptr);
  const CliResult set =
      ports.Run({"set", "--port", "com2000", "--baud", "115200", "power=High", "mode=tx"});
  EXPECT_EQ(set.status, 3) << set.err;
  EXPECT_NE(set.out.find("power      unconfirmed Middle -> High (no answer: the line was lost; "
                         "not read back: the line was lost)"),
            std::string::npos)
      << set.out;
  EXPECT_NE(set.out.find("mode       not sent  p2p -> tx"), std::string::npos) << set.out;
  EXPECT_NE(set.err.find("the line to com2000 was lost as power was set"), std::string::npos)
      << set.err;
  EXPECT_EQ(set.err.find("did not answer"), std::string::npos) << set.err;
  EXPECT_EQ(module->settings().power, 2);
}

}  // namespace
}  // namespace tolvane::testing
