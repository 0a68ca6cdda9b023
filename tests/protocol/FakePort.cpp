#include "FakePort.h"

#include <algorithm>
#include <utility>

namespace tolvane {

void FakePort::Write(std::string_view bytes) {
  std::function<void(std::string_view)> onWrite;
  {
    std::lock_guard hold(mutex_);
    writes_.emplace_back(bytes);
    onWrite = onWrite_;
  }
  if (onWrite) onWrite(bytes);
}

size_t FakePort::Poll(char* buffer, size_t capacity) {
  std::lock_guard hold(mutex_);
  ++polls_;
  size_t count = 0;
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

}  // namespace tolvane
