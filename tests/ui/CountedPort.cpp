/*
 * Forwards writes and polls to an optional inner port and numbers each poll in counters shared
 * with the test.
 */
#include "CountedPort.h"

namespace tolvane::testing {

CountedPort::CountedPort(std::unique_ptr<SerialPort> inner, std::shared_ptr<PollCount> count)
    : inner_(std::move(inner)), count_(std::move(count)) {}

void CountedPort::Write(std::string_view bytes) {
  if (inner_) inner_->Write(bytes);
}

size_t CountedPort::Poll(char* buffer, size_t capacity) {
  const std::uint64_t number = ++count_->started;
  const size_t got = inner_ ? inner_->Poll(buffer, capacity) : 0;
  // Stored before `ended` grows, so whoever sees this poll ended also sees that it was empty.
  if (got == 0) count_->lastEmpty = number;
  ++count_->ended;
  return got;
}

}  // namespace tolvane::testing
