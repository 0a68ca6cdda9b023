#include "model/ContextLock.h"
#include "protocol/CommandSending.h"
#include "protocol/LinkEngine.h"

namespace tolvane {

void StartRequest(LinkContext& ctx, PendingOp op) {
  // One hold for the write and the state: a quick module's confirmation can then never be
  // polled while the worker still waits in the previous request's state.
  ContextLock hold(ctx.mutex);
  SendCommandLocked(ctx, kEnterConfigCommand);
  ctx.rxState = RX_AWAIT_CONFIG;
  ctx.pendingOp = op;
  ++ctx.requestSerial;
}

}  // namespace tolvane
