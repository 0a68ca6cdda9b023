#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/LinkContext.h"

// What goes out on the wire. Every command is sent with exactly its own characters: no line
// ending and no terminating zero.
namespace tolvane {

inline constexpr std::string_view kEnterConfigCommand = "+++";
inline constexpr std::string_view kExitConfigCommand = "ATE";

// One read of the read-all chain, in chain order. A single Get sends the same command and
// waits in the same state; the chain starts with the version read.
struct ReadStep {
  PendingOp op;
  RxState state;
  std::string_view command;
};

inline constexpr std::array<ReadStep, 8> kReadChain{{
    {OP_READ_ALL, RX_GET_VERSION, "AT^GVER"},
    {OP_GET_POWER, RX_GET_POWER, "AT^GPWR"},
    {OP_GET_BAND, RX_GET_BAND, "AT^GCHN"},
    {OP_GET_UART_BAUD, RX_GET_UART_BAUD, "AT^GBR"},
    {OP_GET_KEY, RX_GET_KEY, "AT^GKEY"},
    {OP_GET_BANDWIDTH, RX_GET_BANDWIDTH, "AT^GBW"},
    {OP_GET_HOPPING, RX_GET_HOPPING, "AT^GFIX"},
    {OP_GET_WORK_MODE, RX_GET_WORK_MODE, "AT^GSDMD"},
}};

// The chain step after the one that waits in `state`; nullptr after the last step and for
// states outside the chain.
const ReadStep* NextReadStep(RxState state);

struct Command {
  std::string text;
  RxState next;  // what the worker waits for once the command is out
};

// The command a confirmed request sends, built from the values stored in `ctx` at this
// moment (the caller holds ctx.mutex). Nothing for OP_NONE or any value that names no request.
std::optional<Command> CommandFor(const LinkContext& ctx, PendingOp op);

// Writes `bytes` to the port if it is still open; the caller holds ctx.mutex, so the test of
// portOpen and the write form one hold and a port closed meanwhile is never written.
void SendCommandLocked(LinkContext& ctx, std::string_view bytes);

// The same, taking the lock for the write.
void SendCommand(LinkContext& ctx, std::string_view bytes);

}  // namespace tolvane
