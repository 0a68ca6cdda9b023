#include "AwaitText.h"

#include <windows.h>

#include <array>

namespace tolvane::test {

std::string AwaitText(SerialPort& port, std::string_view until, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::array<char, 1024> buffer{};
  std::string arrived;
  while (arrived.find(until) == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    const size_t got = port.Poll(buffer.data(), buffer.size());
    arrived.append(buffer.data(), got);
    if (got == 0) Sleep(10);
  }
  return arrived;
}

}  // namespace tolvane::test
