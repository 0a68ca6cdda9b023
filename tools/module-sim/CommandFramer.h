#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// Cuts the byte stream from the PC into commands. Commands carry no line ending, so a command
// ends when the line has been idle for a short gap; CR or LF also end one, for hand use in a
// terminal. A command longer than the module's buffer keeps only its first bytes.
class CommandFramer {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::chrono::milliseconds kIdleGap{30};
  static constexpr size_t kMaxCommandBytes = 1024;

  explicit CommandFramer(std::chrono::milliseconds idleGap = kIdleGap) : idleGap_(idleGap) {}

  // Takes bytes received at `now`; commands ended by CR or LF are appended to `commands`.
  void Feed(std::string_view bytes, Clock::time_point now, std::vector<std::string>& commands);

  // The command under way, once the line has been idle long enough at `now`.
  std::optional<std::string> TakeIdle(Clock::time_point now);

  // When the command under way will end by idleness; empty when nothing is under way.
  std::optional<Clock::time_point> IdleDeadline() const;

  void Clear();

 private:
  std::chrono::milliseconds idleGap_;
  std::string pending_;
  Clock::time_point lastByte_{};
};

}  // namespace tolvane
