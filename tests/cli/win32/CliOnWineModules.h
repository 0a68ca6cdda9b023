#pragma once

#include <string_view>

// The simulated modules this suite meets besides those of the shared cases, each named by
// the environment variable that carries its Wine COM port. main --simulators prints every
// module the suite needs with its simulator flags, and scripts/test-win32.sh starts them.
namespace tolvane::test {

inline constexpr const char* kConfiguredVariable = "TOLVANE_WIN32_CLI_COM";
inline constexpr const char* kSettableVariable = "TOLVANE_WIN32_CLI_SETTABLE_COM";
inline constexpr const char* kTargetVariable = "TOLVANE_WIN32_CLI_TARGET_COM";
inline constexpr const char* kSlowVariable = "TOLVANE_WIN32_CLI_SLOW_COM";

struct OwnModule {
  const char* variable;
  std::string_view flags;
};

// Every one runs at 57600 baud, as the shared cases' modules do.
inline constexpr OwnModule kOwnModules[] = {
    {kSettableVariable, "--uart-baud 57600"},
    {kTargetVariable, "--uart-baud 57600 --power 1 --band 1"},
    {kSlowVariable, "--uart-baud 57600 --delay-ms 400"},
};

}  // namespace tolvane::test
