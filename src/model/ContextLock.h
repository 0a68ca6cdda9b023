#pragma once

#include "model/ContextMutex.h"
#include "model/ThreadSafety.h"

namespace tolvane {

// Holds a context lock for its own lifetime: one hold, one block.
class TOLVANE_SCOPED_CAPABILITY ContextLock {
 public:
  explicit ContextLock(ContextMutex& mutex) TOLVANE_ACQUIRE(mutex) : mutex_(mutex) {
    mutex_.lock();
  }
  ~ContextLock() TOLVANE_RELEASE() { mutex_.unlock(); }
  ContextLock(const ContextLock&) = delete;
  ContextLock& operator=(const ContextLock&) = delete;

 private:
  ContextMutex& mutex_;
};

}  // namespace tolvane
