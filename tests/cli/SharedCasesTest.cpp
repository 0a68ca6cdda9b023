// The command-line cases every platform runs (tests/cases/CliCases.h), here against
// simulators in this process; the Windows suite runs the same table under Wine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliCases.h"
#include "DialogCases.h"
#include "SimulatedPort.h"
#include "module-sim/SimFlags.h"

namespace tolvane::testing {
namespace {

using cases::CliCase;
using cases::CliModule;

constexpr int kCom = 2000;
constexpr int kNothingThere = 1999;

class SharedCliCase : public ::testing::TestWithParam<CliCase> {
 protected:
  // Starts the case's module as the flags of its kind say; the port's name, or empty after
  // a failure.
  std::string StartModule(CliModule module) {
    if (module == CliModule::NoDevice) return "com" + std::to_string(kNothingThere);
    const std::vector<std::string_view>& flags = cases::SpecOf(module).simulatorFlags;
    const SimFlags parsed = ParseSimFlags({flags.begin(), flags.end()});
    if (!parsed.error.empty()) {
      ADD_FAILURE() << parsed.error;
      return {};
    }
    if (ports_.Start(parsed.config.settings, parsed.config.faults, kCom) == nullptr) return {};
    return "com" + std::to_string(kCom);
  }

  SimulatedPorts ports_;
};

TEST_P(SharedCliCase, PrintsAndReturnsWhatTheCaseSays) {
  const CliCase& c = GetParam();
  const std::string port = StartModule(c.module);
  ASSERT_FALSE(port.empty());
  std::vector<std::string> args;
  for (const std::string_view arg : c.args) args.push_back(cases::WithPort(arg, port));
  const CliResult run = ports_.Run(args, std::string(c.input));
  EXPECT_EQ(cases::JudgeCliRun(c, port, run.status, run.out, run.err), "");
}

INSTANTIATE_TEST_SUITE_P(Cli, SharedCliCase, ::testing::ValuesIn(cases::CliCases()),
                         [](const ::testing::TestParamInfo<CliCase>& row) {
                           return cases::IdentifierOf(row.param.name);
                         });

}  // namespace
}  // namespace tolvane::testing
