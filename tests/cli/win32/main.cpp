// The suite's own main: `--simulators` prints one line per module the suite needs, the
// environment variable for its COM port and then its simulator flags, for the script that
// starts them; anything else runs the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "CliCases.h"
#include "CliOnWineModules.h"

namespace {

void PrintSimulators() {
  using tolvane::cases::CliModule;
  for (const CliModule module : tolvane::cases::CliModulesInCases()) {
    const tolvane::cases::CliModuleSpec& spec = tolvane::cases::SpecOf(module);
    std::string line(spec.win32Variable);
    for (const std::string_view flag : spec.simulatorFlags) {
      line += ' ';
      line += flag;
    }
    std::printf("%s\n", line.c_str());
  }
  for (const tolvane::test::OwnModule& module : tolvane::test::kOwnModules) {
    std::printf("%s %.*s\n", module.variable, static_cast<int>(module.flags.size()),
                module.flags.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--simulators") == 0) {
    PrintSimulators();
    return 0;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
