#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "model/ThreadSafety.h"

namespace tolvane {

// The lock of the shared link context: a plain mutex that Clang's analysis knows as a lock,
// and that keeps, per thread, a record of the context locks the thread holds. Code that must
// never run under one (a control operation waits for the UI thread, which needs the lock)
// can then check exactly, on the calling thread.
class TOLVANE_CAPABILITY("mutex") ContextMutex {
 public:
  ContextMutex() = default;
  ContextMutex(const ContextMutex&) = delete;
  ContextMutex& operator=(const ContextMutex&) = delete;

  void lock() TOLVANE_ACQUIRE();
  void unlock() TOLVANE_RELEASE();

  // Whether the calling thread holds this lock.
  bool HeldByThisThread() const;
  // Whether the calling thread holds any context lock.
  static bool AnyHeldByThisThread();

 private:
  std::mutex mutex_;
  std::atomic<std::thread::id> owner_{};
};

}  // namespace tolvane
