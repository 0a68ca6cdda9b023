/*
 * Gathers a port's output through WaitUntil, searching everything gathered so far on each poll, so
 * text split between two polls is still found.
 */
#include "AwaitText.h"

#include <array>

#include "WaitUntil.h"

namespace tolvane::test {

std::string AwaitText(SerialPort& port, std::string_view until, std::chrono::milliseconds limit) {
  std::array<char, 1024> buffer{};
  std::string arrived;
  tolvane::testing::WaitUntil(
      [&] {
        arrived.append(buffer.data(), port.Poll(buffer.data(), buffer.size()));
        return arrived.find(until) != std::string::npos;
      },
      limit);
  return arrived;
}

}  // namespace tolvane::test
