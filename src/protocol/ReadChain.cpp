#include "model/ContextLock.h"
#include "protocol/CommandSending.h"
#include "protocol/LinkEngine.h"
#include "protocol/RequestTable.h"

namespace tolvane {

void LinkEngine::FinishReadStep(const Request& step, StepEnd end, Judged judged) {
  if (step.chain == InChain::SetsChainOk) chainOk_ = true;
  const bool mayContinue = step.chain != InChain::ContinuesIfChainOk || chainOk_;
  // Every caller has just logged its line (or posted a bare refresh), so the window shows the
  // result before the next read goes out.
  ContextLock hold(ctx_.mutex);
  if (!IsCurrent()) return;
  if (end == StepEnd::Idle) {
    ctx_.rxState = RX_IDLE;
    ctx_.pendingOp = OP_NONE;
  }
  const bool continues = mayContinue && ctx_.readAll;
  // Recorded before the next read goes out, so that the record names this step's command.
  if (end == StepEnd::Idle || continues) {
    RecordLocked(step.op, step.state, judged.outcome, std::move(judged.value));
  }
  if (continues) ContinueChainLocked(step);
}

void LinkEngine::ContinueChainLocked(const Request& step) {
  if (const Request* next = NextInChain(step)) {
    SendLocked(CommandText(ctx_, *next));
    ctx_.rxState = next->state;
    return;
  }
  // That was the chain's last read: leave configuration mode and wait for the module to say so.
  ctx_.readAll = false;
  SendLocked(std::string(kExitConfigCommand));
  ctx_.rxState = RX_AWAIT_EXIT;
}

}  // namespace tolvane
