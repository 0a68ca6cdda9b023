/*
 * Decides what follows when the module does not answer: the wait for configuration mode has its
 * own rule, and a request's row supplies the log line and says whether the chain goes on. Both
 * paths check IsCurrent under the mutex and leave the context unchanged when it is false.
 */
#include "model/ContextLock.h"
#include "protocol/LinkEngine.h"
#include "protocol/LogLines.h"
#include "protocol/RequestTable.h"

namespace tolvane {

void LinkEngine::OnSilence(RxState state) {
  if (state == RX_AWAIT_CONFIG) {
    OnConfigSilence();
    return;
  }
  // Waiting for the exit, or idle: silence changes nothing.
  const Request* request = RequestWaitingIn(state);
  if (request == nullptr) return;
  Log(request->silence);
  ContextLock hold(ctx_.mutex);
  if (!IsCurrent()) return;
  RecordLocked(request->op, request->state, RequestOutcome::Silent);
  // Idle must be set before the switch: ContinueChainLocked puts the next wait into rxState, and a
  // later reset would wipe it out.
  ctx_.rxState = RX_IDLE;
  ctx_.pendingOp = OP_NONE;
  switch (request->afterSilence) {
    case AfterSilence::EndRequest:
      return;
    case AfterSilence::NextRead:
      if (ctx_.readAll) ContinueChainLocked(*request);
      return;
    case AfterSilence::EndChain:
      ctx_.readAll = false;
      return;
  }
}

void LinkEngine::OnConfigSilence() {
  bool chainRunning = false;
  {
    ContextLock hold(ctx_.mutex);
    if (!IsCurrent()) return;
    // Recorded first, because the operation is taken from pendingOp, which is cleared below.
    RecordLocked(ctx_.pendingOp, RX_AWAIT_CONFIG, RequestOutcome::Silent);
    // Kept in a local before the flag is cleared, since the choice of log line depends on it.
    chainRunning = ctx_.readAll;
    ctx_.readAll = false;
    ctx_.rxState = RX_IDLE;
    ctx_.pendingOp = OP_NONE;
  }
  Log(chainRunning ? log_lines::kSilentConfigChain : log_lines::kSilentConfig);
}

}  // namespace tolvane
