/*
 * Sends one command through an open serial port and polls for the reply until it ends in a line
 * end or five seconds pass.
 */
#include "PortAsk.h"

#include <array>
#include <chrono>

#include "WaitUntil.h"

namespace tolvane::testing {

std::string AskThroughPort(SerialPort& port, std::string_view command) {
  port.Write(command);
  std::string text;
  std::array<char, 1024> buffer{};
  WaitUntil(
      [&] {
        text.append(buffer.data(), port.Poll(buffer.data(), buffer.size()));
        // Answers open with "\r\n", so those two characters alone must not count as the end.
        return text.size() > 2 && text.ends_with("\r\n");
      },
      std::chrono::seconds(5));
  return text;
}

}  // namespace tolvane::testing
