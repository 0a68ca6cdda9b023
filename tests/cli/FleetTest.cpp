// One command on several modules at once: named ports or every port, each at its own rate.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ReadWholeFile.h"
#include "SimulatedPort.h"
#include "TempDir.h"

namespace tolvane::testing {
namespace {

using nlohmann::json;

// Module i of a test sits on com(2000 + i). The refusal cases write com2000 and com2001 out as
// text, so a change here has to be made there too.
constexpr int kFirstCom = 2000;
// A rate and a power for each module, all different, so that a report mixed up between ports
// shows.
constexpr int kRates[] = {57600, 9600, 115200, 19200};
// Read by the same index as kRates. The last entry repeats the first, so com2000 and com2003 are
// told apart by their rates, 57600 and 19200, and not by power.
constexpr int kPowers[] = {1, 2, 3, 1};
// What the program prints for the number at the same index of kPowers: 1 is Low, 2 Middle, 3 High.
// The two tables have to change together.
constexpr const char* kPowerTexts[] = {"Low", "Middle", "High", "Low"};

std::string Com(int i) {
  return "com" + std::to_string(kFirstCom + i);
}

// GoogleTest builds a new fixture for each test, so each starts with no modules. Tests that need a
// silent module start it straight on ports_, on the next free number; it is then not in modules_
// and the checks that loop over modules_ pass it by.
class Fleet : public ::testing::Test {
 protected:
  // Starts `count` modules on consecutive COM numbers.
  void StartModules(int count) {
    // The tables hold four entries, so count may be 4 at most. Numbering starts at kFirstCom on
    // each call, hence one call per test.
    for (int i = 0; i < count; ++i) {
      ModuleSettings settings;
      settings.uartBaud = kRates[i];
      settings.power = kPowers[i];
      modules_.push_back(ports_.Start(settings, {}, kFirstCom + i));
      ASSERT_NE(modules_.back(), nullptr);
    }
  }

  // Every module has left configuration mode and heard no set command.
  void ExpectAllLeftAlone() {
    for (const ModuleSimulator* module : modules_) {
      EXPECT_FALSE(module->configMode());
      for (const std::string& command : module->commandsReceived()) {
        // Finding the prefix at position 0 marks a set command: "AT^SPWR" gives 0 and fails, while
        // the read "AT^GPWR" gives npos and passes.
        EXPECT_NE(command.rfind("AT^S", 0), 0u) << command;
      }
    }
  }

  // For runs with --port all. The ports the machine itself has must be out of sight, or the
  // program would talk to them as well and the number of ports reported would depend on the
  // machine.
  CliResult RunAll(std::vector<std::string> args) {
    const CliResult result = ports_.RunAmongSimulatedOnly(std::move(args));
    // Recorded with ADD_FAILURE because the fatal ASSERT macros need a function that returns void.
    // The result still goes back, so the caller's own status check sees it too.
    if (result.status == kCannotHidePorts) {
      ADD_FAILURE() << "the machine's ports cannot be hidden here";
    }
    return result;
  }

  SimulatedPorts ports_;
  // Index i is the module on Com(i). The pointers come from ports_.Start and are not deleted here.
  std::vector<ModuleSimulator*> modules_;
};

// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct FleetCase {
  const char* name;
  int modules;
  bool everyPort;  // --port all rather than each port named
};

// Adds the parameter to the shared fixture; Fleet itself stays without one so that the TEST_F
// tests can use it.
class FleetRead : public Fleet, public ::testing::WithParamInterface<FleetCase> {};

TEST_P(FleetRead, ReportsEachModuleAtTheRateFoundOnItsPort) {
  const FleetCase& c = GetParam();
  StartModules(c.modules);
  std::vector<std::string> args{"read", "--baud", "auto", "--json"};
  if (c.everyPort) {
    args.insert(args.end(), {"--port", "all"});
  } else {
    for (int i = 0; i < c.modules; ++i) args.insert(args.end(), {"--port", Com(i)});
  }
  const CliResult read = c.everyPort ? RunAll(args) : ports_.Run(args);
  ASSERT_EQ(read.status, 0) << read.err;
  // With exceptions turned off, text that is not JSON gives a discarded value, which the next
  // check reports along with the text.
  const json document = json::parse(read.out, nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << read.out;
  EXPECT_EQ(document["schema"], 1);
  // Fatal, because the loop below indexes the array of a const document, where an index past the
  // end is undefined behaviour.
  ASSERT_EQ(document["ports"].size(), static_cast<size_t>(c.modules)) << read.out;
  for (int i = 0; i < c.modules; ++i) {
    const json& port = document["ports"][static_cast<size_t>(i)];
    EXPECT_EQ(port["port"], Com(i));
    EXPECT_EQ(port["baud"], kRates[i]);
    EXPECT_EQ(port["status"], 0);
    EXPECT_EQ(port["result"]["settings"]["power"]["value"], kPowerTexts[i]);
    // The setting's value is a string, "57600" for the first module, whereas the port's own "baud"
    // above is the number 57600.
    EXPECT_EQ(port["result"]["settings"]["uart-baud"]["value"], std::to_string(kRates[i]));
  }
  ExpectAllLeftAlone();
}

INSTANTIATE_TEST_SUITE_P(Modules, FleetRead,
                         ::testing::Values(FleetCase{"TwoNamed", 2, false},
                                           FleetCase{"TwoOfEveryPort", 2, true},
                                           FleetCase{"FourOfEveryPort", 4, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// The profile comes from module 2, which has power High at 115200 baud. The first verify must tell
// it from the others, apply must change both power and rate on the other three, and the second
// verify must find all four alike.
TEST_F(Fleet, SaveFromOneThenVerifyAndApplyOnEveryPortMakesThemAlike) {
  StartModules(4);
  TempDir files;
  const std::string profile = files.path() + "/bench.json";
  const CliResult save = ports_.Run({"save", "--port", Com(2), "--baud", "auto", profile});
  ASSERT_EQ(save.status, 0) << save.err;

  const CliResult before = RunAll({"verify", "--port", "all", "--baud", "auto", profile});
  // One differing port is enough for status 1, though com2002 matches the profile saved from it.
  EXPECT_EQ(before.status, 1) << before.err;
  for (int i = 0; i < 4; ++i) {
    const std::string verdict = i == 2 ? " ok\n" : " differs\n";
    EXPECT_NE(before.out.find(Com(i) + " " + std::to_string(kRates[i]) + verdict),
              std::string::npos)
        << before.out;
  }

  const CliResult apply = RunAll({"apply", "--port", "all", "--baud", "auto", profile});
  EXPECT_EQ(apply.status, 0) << apply.err;
  // The rate is searched for again here, which matters: apply has just moved three modules to
  // 115200, so the rates they started with no longer reach them.
  const CliResult after = RunAll({"verify", "--port", "all", "--baud", "auto", profile});
  EXPECT_EQ(after.status, 0) << after.out << after.err;
  for (int i = 0; i < 4; ++i) {
    // Asked of the simulator itself, so this holds whatever the program claims in its report.
    EXPECT_EQ(modules_[static_cast<size_t>(i)]->settings().power, kPowers[2]) << Com(i);
    EXPECT_EQ(modules_[static_cast<size_t>(i)]->settings().uartBaud, kRates[2]) << Com(i);
    EXPECT_FALSE(modules_[static_cast<size_t>(i)]->configMode()) << Com(i);
  }
  // Each port's rows under its name, then one summary line per port, at the rate it was
  // found at.
  EXPECT_NE(apply.out.find(Com(0) + ": power      changed   Low -> High"), std::string::npos)
      << apply.out;
  for (int i = 0; i < 4; ++i) {
    // The summary keeps the rate from before the change: com2000 is listed as "com2000 57600 ok"
    // although it now runs at 115200.
    EXPECT_NE(apply.out.find(Com(i) + " " + std::to_string(kRates[i]) + " ok\n"), std::string::npos)
        << apply.out;
  }
}

TEST_F(Fleet, APortWithoutAModuleFailsAloneAndSetsTheStatus) {
  StartModules(1);
  SimFaults silent;
  silent.silent = true;
  ASSERT_NE(ports_.Start({}, silent, kFirstCom + 1), nullptr);

  const CliResult read = ports_.Run({"read", "--port", Com(0), "--port", Com(1), "--baud", "auto"});
  EXPECT_EQ(read.status, 1);
  EXPECT_NE(read.out.find(Com(0) + ": power      Low"), std::string::npos) << read.out;
  EXPECT_NE(read.out.find(Com(0) + " 57600 ok\n"), std::string::npos) << read.out;
  // The dash stands where the other lines have the rate, since none was found for this port.
  EXPECT_NE(read.out.find(Com(1) + " - failed: no module answered on " + Com(1)), std::string::npos)
      << read.out;
  EXPECT_NE(read.err.find("tolvane-config read: " + Com(1) + ": no module answered"),
            std::string::npos)
      << read.err;
}

TEST_F(Fleet, DetectTriesEveryNamedPortAndEndsWithTheWorst) {
  StartModules(2);
  SimFaults silent;
  silent.silent = true;
  ASSERT_NE(ports_.Start({}, silent, kFirstCom + 2), nullptr);

  // The silent port is named in the middle, so the search has to go on after a failure to reach
  // com2001. The output follows the order given and has no line for the silent port.
  const CliResult detect = ports_.Run({"detect", "--port", Com(0) + "," + Com(2) + "," + Com(1)});
  EXPECT_EQ(detect.status, 1);
  EXPECT_EQ(detect.out, Com(0) + " 57600\n" + Com(1) + " 9600\n");
  EXPECT_NE(detect.err.find("no module answered on " + Com(2)), std::string::npos) << detect.err;
}

TEST_F(Fleet, EachPortWritesItsOwnTraceAndProfile) {
  StartModules(2);
  TempDir files;
  const CliResult save =
      ports_.Run({"save", "--port", Com(0), "--port", Com(1), "--baud", "auto", "--trace",
                  files.path() + "/{com}.trace", files.path() + "/{com}.json"});
  ASSERT_EQ(save.status, 0) << save.err;
  for (int i = 0; i < 2; ++i) {
    const std::string trace = ReadWholeFile(files.path() + "/" + Com(i) + ".trace");
    EXPECT_NE(trace.find("open com" + std::to_string(kFirstCom + i)), std::string::npos);
    // kFirstCom + 1 - i is the other port of the two: 2001 for i = 0 and 2000 for i = 1. A trace
    // shared between ports would show it.
    EXPECT_EQ(trace.find("open com" + std::to_string(kFirstCom + 1 - i)), std::string::npos);
    const json profile =
        json::parse(ReadWholeFile(files.path() + "/" + Com(i) + ".json"), nullptr, false);
    // A profile holds the text directly under the setting's name, without the "value" level that
    // the JSON of read has.
    EXPECT_EQ(profile["settings"]["power"], kPowerTexts[i]);
  }
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class FleetRefusal : public Fleet, public ::testing::WithParamInterface<RefusalCase> {};

// The modules are up and listening, so a refusal that came too late would show in their commands.
// Even the search for a rate that "--baud auto" asks for must not have begun.
TEST_P(FleetRefusal, RefusesBeforeAnyPortIsTouched) {
  StartModules(2);
  const CliResult result = ports_.Run(GetParam().args);
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  for (const ModuleSimulator* module : modules_) EXPECT_TRUE(module->commandsReceived().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Words, FleetRefusal,
    ::testing::Values(
        RefusalCase{
            "OneProfileForSeveralPorts",
            {"save", "--port", "com2000", "--port", "com2001", "--baud", "auto", "/tmp/one.json"},
            "put {com} in its name"},
        RefusalCase{
            "OneTraceForSeveralPorts",
            {"read", "--port", "com2000,com2001", "--baud", "9600", "--trace", "/tmp/one.trace"},
            "put {com} in its name"},
        RefusalCase{"AllBesideAPort",
                    {"read", "--port", "all", "--port", "com2000", "--baud", "auto"},
                    "give it alone"},
        RefusalCase{"APortTwice",
                    {"read", "--port", "com2000", "--port", "com2000", "--baud", "auto"},
                    "com2000 is given twice"},
        RefusalCase{
            "ARateThatIsNone", {"read", "--port", "com2000", "--baud", "automatic"}, "--baud"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tolvane::testing
