#pragma once

#include <algorithm>
#include <vector>

#include "serial/win32/KnownComPorts.h"

namespace tolvane::test {

// The entry for COM `number` in a list of known ports; null when it is not listed.
inline const win32::KnownComPort* FindKnownPort(const std::vector<win32::KnownComPort>& ports,
                                                int number) {
  const auto found = std::find_if(ports.begin(), ports.end(),
                                  [number](const auto& port) { return port.number == number; });
  return found == ports.end() ? nullptr : &*found;
}

}  // namespace tolvane::test
