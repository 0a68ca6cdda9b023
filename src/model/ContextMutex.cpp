#include "model/ContextMutex.h"

namespace tolvane {

namespace {
// How many context locks the calling thread holds. Trivially destructible, so it costs
// nothing at thread exit.
thread_local int heldByThisThread = 0;
}  // namespace

void ContextMutex::lock() {
  mutex_.lock();
  owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  ++heldByThisThread;
}

void ContextMutex::unlock() {
  --heldByThisThread;
  owner_.store(std::thread::id(), std::memory_order_relaxed);
  mutex_.unlock();
}

bool ContextMutex::HeldByThisThread() const {
  return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

bool ContextMutex::AnyHeldByThisThread() {
  return heldByThisThread > 0;
}

}  // namespace tolvane
