/*
 * Writes a command to the port under the context lock, and silently drops it when the port is
 * closed.
 */
#include "protocol/CommandSending.h"

#include "model/ContextLock.h"

namespace tolvane {

void SendCommandLocked(LinkContext& ctx, std::string_view bytes) {
  if (ctx.portOpen && ctx.hPort) ctx.hPort->Write(bytes);
}

void SendCommand(LinkContext& ctx, std::string_view bytes) {
  ContextLock hold(ctx.mutex);
  SendCommandLocked(ctx, bytes);
}

}  // namespace tolvane
