#pragma once

#include <span>
#include <string>

#include "model/ThreadSafety.h"
#include "protocol/Request.h"

// The request table: one row per request, the reads first, in read-all chain order, then the
// sets. The command sent once the module is in configuration mode, the answer dispatch, the
// silence rules and the read-all chain are all read from it.
namespace tolvane {

std::span<const Request> Requests();

// The row a pending operation sends; nullptr for OP_NONE and any value that names no request.
const Request* RequestFor(PendingOp op);

// The row whose answer the worker waits for in `state`; nullptr for the handshake, the exit,
// idle and any value that names no request.
const Request* RequestWaitingIn(RxState state);

// The read-all chain's step after `step`; nullptr after the last step and for rows outside
// the chain.
const Request* NextInChain(const Request& step);

// The command `request` sends, completed from the values stored in `ctx` at this moment.
std::string CommandText(const LinkContext& ctx, const Request& request) TOLVANE_REQUIRES(ctx.mutex);

}  // namespace tolvane
