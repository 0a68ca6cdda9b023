#pragma once

#include <signal.h>

namespace tolvane {

// Keeps a failed write from killing the process with SIGPIPE: blocks the signal on this
// thread while it lives and, if a write raised one meanwhile, takes it off the queue before
// restoring the thread's mask. A SIGPIPE that was already pending before is left alone.
class SigpipeGuard {
 public:
  SigpipeGuard();
  ~SigpipeGuard();
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t previousMask_{};
  bool alreadyPending_ = false;
};

}  // namespace tolvane
