#include "protocol/CommandTable.h"
#include "protocol/LinkEngine.h"

namespace tolvane {

void LinkEngine::FinishReadStep(RxState step, StepEnd end, bool mayContinue) {
  // Every caller has just logged its line (or posted a bare refresh), so the window shows the
  // result before the next read goes out.
  CommitIfCurrent([&](LinkContext& c) {
    if (end == StepEnd::Idle) {
      c.rxState = RX_IDLE;
      c.pendingOp = OP_NONE;
    }
    if (mayContinue && c.readAll) ContinueChainLocked(c, step);
  });
}

void LinkEngine::ContinueChainLocked(LinkContext& ctx, RxState step) {
  if (const ReadStep* next = NextReadStep(step)) {
    SendCommandLocked(ctx, next->command);
    ctx.rxState = next->state;
    return;
  }
  // The working-mode read was the last: leave configuration mode and wait for the module to say so.
  ctx.readAll = false;
  SendCommandLocked(ctx, kExitConfigCommand);
  ctx.rxState = RX_AWAIT_EXIT;
}

}  // namespace tolvane
