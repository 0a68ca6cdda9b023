/*
 * Plays the module's end of the link in memory: Poll hands out the bytes a test has queued, and
 * Write records what was sent and passes it to the test's hook. A stalled module takes only the
 * room it was given, and Write then blocks until there is progress, its deadline passes or a test
 * expires it. This state is shared between threads behind mutex_.
 */
#include "FakePort.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "model/ContextLock.h"

namespace tolvane {

FakePort& FakePort::OpenIn(LinkContext& ctx) {
  auto port = std::make_unique<FakePort>();
  // Moving the pointer into ctx leaves the object where it is, so this reference stays valid until
  // ctx.hPort is replaced or reset.
  FakePort& opened = *port;
  ContextLock hold(ctx.mutex);
  ctx.hPort = std::move(port);
  ctx.portOpen = true;
  return opened;
}

void FakePort::Write(std::string_view bytes) {
  std::function<void(std::string_view)> onWrite;
  std::string delivered;
  {
    std::unique_lock hold(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + writeTimeout_;
    // Comparing with this count means an expiry ends only writes already under way; a later write
    // starts from the new count. The deadline likewise covers the whole write and is not renewed
    // after partial progress.
    const std::uint64_t expiriesBefore = expiries_;
    size_t sent = Deliver(bytes);
    while (sent < bytes.size()) {
      ++waiting_;
      moduleRead_.notify_all();  // tells a test that a write waits now
      const bool room = moduleRead_.wait_until(hold, deadline, [&] {
        return !stalled_ || room_ > 0 || expiries_ != expiriesBefore;
      });
      --waiting_;
      if (!room || expiries_ != expiriesBefore) {
        ++timedOut_;
        break;
      }
      sent += Deliver(bytes.substr(sent));
    }
    // A write that timed out still records what got through: 10 bytes with room for 4 leave the
    // first 4.
    delivered = bytes.substr(0, sent);
    if (!delivered.empty()) writes_.push_back(delivered);
    onWrite = onWrite_;
  }
  // Runs with mutex_ released, so the hook can queue an answer on this port.
  if (onWrite && !delivered.empty()) onWrite(delivered);
}

size_t FakePort::Deliver(std::string_view bytes) {
  if (!stalled_) return bytes.size();
  const size_t taken = std::min(room_, bytes.size());
  room_ -= taken;
  return taken;
}

size_t FakePort::Poll(char* buffer, size_t capacity) {
  std::lock_guard hold(mutex_);
  ++polls_;
  size_t count = 0;
  // One poll can join queued reads or split one: with "abc" and "def" queued and a capacity of 4,
  // it returns "abcd" and leaves "ef".
  while (count < capacity && !reads_.empty()) {
    std::string& next = reads_.front();
    const size_t taken = std::min(capacity - count, next.size());
    next.copy(buffer + count, taken);
    next.erase(0, taken);
    count += taken;
    if (next.empty()) reads_.pop_front();
  }
  return count;
}

void FakePort::QueueRead(std::string_view bytes) {
  std::lock_guard hold(mutex_);
  if (!bytes.empty()) reads_.emplace_back(bytes);
}

std::vector<std::string> FakePort::writes() const {
  std::lock_guard hold(mutex_);
  return writes_;
}

void FakePort::ClearWrites() {
  std::lock_guard hold(mutex_);
  writes_.clear();
}

size_t FakePort::queuedReads() const {
  std::lock_guard hold(mutex_);
  return reads_.size();
}

size_t FakePort::bufferedBytes() const {
  std::lock_guard hold(mutex_);
  size_t bytes = 0;
  for (const std::string& read : reads_) bytes += read.size();
  return bytes;
}

size_t FakePort::polls() const {
  std::lock_guard hold(mutex_);
  return polls_;
}

void FakePort::SetOnWrite(std::function<void(std::string_view)> onWrite) {
  std::lock_guard hold(mutex_);
  onWrite_ = std::move(onWrite);
}

void FakePort::StallModule(size_t room) {
  std::lock_guard hold(mutex_);
  stalled_ = true;
  room_ = room;
}

void FakePort::ResumeModule() {
  {
    std::lock_guard hold(mutex_);
    stalled_ = false;
  }
  moduleRead_.notify_all();
}

void FakePort::SetWriteTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard hold(mutex_);
  writeTimeout_ = timeout;
}

void FakePort::ExpireWaitingWrites() {
  {
    std::lock_guard hold(mutex_);
    ++expiries_;
  }
  moduleRead_.notify_all();
}

size_t FakePort::waitingWrites() const {
  std::lock_guard hold(mutex_);
  return waiting_;
}

size_t FakePort::timedOutWrites() const {
  std::lock_guard hold(mutex_);
  return timedOut_;
}

}  // namespace tolvane
