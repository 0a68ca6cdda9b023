// The context lock's record of what each thread holds, which the fake dialog relies on.
#include "model/ContextMutex.h"

#include <gtest/gtest.h>

#include <future>

#include "model/ContextLock.h"

namespace tolvane {
namespace {

struct Held {
  bool first;
  bool second;
  bool any;
};

Held HeldHere(const ContextMutex& first, const ContextMutex& second) {
  return {first.HeldByThisThread(), second.HeldByThisThread(), ContextMutex::AnyHeldByThisThread()};
}

// The async launch policy forces a separate thread; a deferred one would run the lambda on the
// caller and report the caller's own holds. Waiting in get() keeps both references valid and keeps
// the caller's locks held while the other thread looks.
Held HeldOnAnotherThread(const ContextMutex& first, const ContextMutex& second) {
  return std::async(std::launch::async, [&] { return HeldHere(first, second); }).get();
}

TEST(ContextMutex, RecordsEachHoldForTheHoldingThreadOnly) {
  ContextMutex first;
  ContextMutex second;
  Held here = HeldHere(first, second);
  EXPECT_FALSE(here.first || here.second || here.any);
  {
    ContextLock holdFirst(first);
    here = HeldHere(first, second);
    EXPECT_TRUE(here.first);
    EXPECT_FALSE(here.second);
    EXPECT_TRUE(here.any);
    // Asked while this thread still holds the first mutex, so three false answers show that the
    // record, the any-held one included, belongs to a thread and not to the mutex.
    const Held there = HeldOnAnotherThread(first, second);
    EXPECT_FALSE(there.first || there.second || there.any);
    {
      ContextLock holdSecond(second);
      here = HeldHere(first, second);
      EXPECT_TRUE(here.first && here.second && here.any);
    }
    // Releasing the inner lock must take away only its own hold. A single per-thread flag cleared
    // on each release would lose the outer one here.
    here = HeldHere(first, second);
    EXPECT_TRUE(here.first);
    EXPECT_FALSE(here.second);
    EXPECT_TRUE(here.any);
  }
  here = HeldHere(first, second);
  EXPECT_FALSE(here.first || here.second || here.any);
}

}  // namespace
}  // namespace tolvane
