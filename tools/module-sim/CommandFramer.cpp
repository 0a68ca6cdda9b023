/*
 * Turns received bytes into commands through one pending buffer: Feed fills it and hands over what
 * CR or LF ends, while a caller polls TakeIdle, timed by IdleDeadline, for a command ended by
 * silence.
 */
#include "module-sim/CommandFramer.h"

namespace tolvane {

void CommandFramer::Feed(std::string_view bytes, Clock::time_point now,
                         std::vector<std::string>& commands) {
  if (bytes.empty()) return;
  lastByte_ = now;
  for (char c : bytes) {
    if (c == '\r' || c == '\n') {
      // The second half of a CR LF pair finds the buffer empty, so it yields no empty command.
      if (!pending_.empty()) commands.push_back(std::move(pending_));
      pending_.clear();
      continue;
    }
    if (pending_.size() < kMaxCommandBytes) pending_.push_back(c);
  }
}

std::optional<std::string> CommandFramer::TakeIdle(Clock::time_point now) {
  if (pending_.empty() || now - lastByte_ < idleGap_) return std::nullopt;
  std::string command = std::move(pending_);
  pending_.clear();
  return command;
}

std::optional<CommandFramer::Clock::time_point> CommandFramer::IdleDeadline() const {
  if (pending_.empty()) return std::nullopt;
  return lastByte_ + idleGap_;
}

void CommandFramer::Clear() { pending_.clear(); }

}  // namespace tolvane
