#pragma once

#include <functional>
#include <string>

#include "module-sim/ModuleSettings.h"
#include "module-sim/SimFaults.h"

namespace tolvane {

// COM numbers 1 to 1280 belong to the fixed device table; a link there would hide a real port.
inline constexpr int kMinSimComNumber = 1281;
inline constexpr int kMaxSimComNumber = 2048;
inline constexpr int kDefaultSimComNumber = 2000;

struct SimConfig {
  int comNumber = kDefaultSimComNumber;
  std::string portDirectory{};  // empty: the per-user port directory of PortLocations::Default()
  // Where the assistant starts checking the directory; with the default directory, the
  // default top. Empty: the directory alone.
  std::string portDirectoryTop{};
  ModuleSettings settings{};
  SimFaults faults{};
  // Answers and echoes go out at the module's UART rate, ten bit times a byte, as a UART sends
  // them; off, each lands whole at once.
  bool uartPace = true;
  // Told about things a person watching would want to know: the line dropping or coming
  // back, a port directory the assistant will not trust. Called from Start() and from the
  // simulator's thread.
  std::function<void(const std::string&)> onEvent{};
};

}  // namespace tolvane
