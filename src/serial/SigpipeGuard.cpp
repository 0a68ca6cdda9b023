/*
 * Blocks SIGPIPE on construction and discards one raised since then on destruction; the mask
 * belongs to the thread, so both must run on the same one.
 */
#include "serial/SigpipeGuard.h"

#include <cerrno>
#include <ctime>

#include <pthread.h>

namespace tolvane {
namespace {

sigset_t OnlySigpipe() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  return set;
}

bool SigpipePending() {
  sigset_t pending;
  sigemptyset(&pending);
  return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

SigpipeGuard::SigpipeGuard() {
  const sigset_t sigpipe = OnlySigpipe();
  pthread_sigmask(SIG_BLOCK, &sigpipe, &previousMask_);
  alreadyPending_ = SigpipePending();
}

SigpipeGuard::~SigpipeGuard() {
  if (!alreadyPending_ && SigpipePending()) {
    const sigset_t sigpipe = OnlySigpipe();
    const timespec noWait{};
    // A wait that finds nothing sets errno, which would hide the failed write's own error.
    const int savedErrno = errno;
    while (sigtimedwait(&sigpipe, nullptr, &noWait) < 0 && errno == EINTR) {
    }
    errno = savedErrno;
  }
  // Last, because unblocking delivers a signal still pending.
  pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

}  // namespace tolvane
