#include <cerrno>
#include <csignal>

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include "serial/SigpipeGuard.h"

namespace tolvane {
namespace {

bool SigpipeBlocked() {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, SIGPIPE) == 1;
}

bool SigpipePending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

// A write into a pipe nobody reads raises SIGPIPE, whose default action ends the process.
TEST(SigpipeGuard, AWriteIntoABrokenPipeFailsWithoutKillingTheProcess) {
  ASSERT_FALSE(SigpipeBlocked());
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  {
    SigpipeGuard guard;
    EXPECT_EQ(::write(ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
  }
  ::close(ends[1]);
  EXPECT_FALSE(SigpipePending());  // taken off the queue, not left to strike later
  EXPECT_FALSE(SigpipeBlocked());  // the thread's mask is as it was
}

}  // namespace
}  // namespace tolvane
