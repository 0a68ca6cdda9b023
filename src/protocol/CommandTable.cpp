/*
 * Turns a pending request into the text to send and the state its answer is read in. CommandFor
 * searches the read chain by operation first and builds a set command from the request fields of
 * the context only when no row matches. NextReadStep walks the same chain by state, which is how
 * one read leads to the next.
 */
#include "protocol/CommandTable.h"

#include <mutex>

#include "model/ParamTables.h"

namespace tolvane {

namespace {

std::string WithNumber(std::string_view prefix, int value) {
  return std::string(prefix) + std::to_string(value);
}

int BandwidthWireCodeFor(int listIndex) {
  // The first three list entries have codes of their own; every other index means 20 MHz.
  if (listIndex >= 0 && listIndex < 3) return kBandwidthWireCodes[static_cast<size_t>(listIndex)];
  // Index 3 and index -1 both give 5, in step with BandwidthMHzForIndex, which gives 20 for the
  // same indices.
  return kBandwidthWireCodes.back();
}

std::optional<Command> SetCommandFor(const LinkContext& ctx, PendingOp op) {
  switch (op) {
    case OP_SET_POWER:
      return Command{WithNumber("AT^SPWR=", ctx.reqPower), RX_SET_POWER};
    case OP_SET_BAND:
      return Command{WithNumber("AT^SCHN=", ctx.reqBand), RX_SET_BAND};
    case OP_SET_UART_BAUD:
      return Command{WithNumber("AT^SBR=", ctx.reqUartBaud), RX_SET_UART_BAUD};
    case OP_SET_KEY:
      return Command{"AT^SKEY=" + std::string(ctx.keyText.View()), RX_SET_KEY};
    case OP_SET_BANDWIDTH:
      return Command{WithNumber("AT^SBW=", BandwidthWireCodeFor(ctx.reqBandwidthIndex)),
                     RX_SET_BANDWIDTH};
    case OP_SET_HOPPING:
      if (ctx.fixedMode) {
        // The string is built from the view's own length, since a ShortText stores no terminating
        // zero.
        return Command{"AT^SFIX=1," + std::string(ctx.fixedFreqText.View()), RX_SET_HOPPING};
      }
      return Command{"AT^SFIX=0,0", RX_SET_HOPPING};
    case OP_SET_WORK_MODE:
      return Command{WithNumber("AT^SSMOD=", ctx.reqWorkMode), RX_SET_WORK_MODE};
    // OP_NONE ends here; the reads do not, as CommandFor has already matched them in the chain.
    default:
      return std::nullopt;
  }
}

}  // namespace

const ReadStep* NextReadStep(RxState state) {
  // Stopping one row early keeps i + 1 inside the array and makes RX_GET_WORK_MODE, the last row,
  // return nullptr.
  for (size_t i = 0; i + 1 < kReadChain.size(); ++i) {
    if (kReadChain[i].state == state) return &kReadChain[i + 1];
  }
  return nullptr;
}

std::optional<Command> CommandFor(const LinkContext& ctx, PendingOp op) {
  for (const ReadStep& step : kReadChain) {
    if (step.op == op) return Command{std::string(step.command), step.state};
  }
  return SetCommandFor(ctx, op);
}

void SendCommandLocked(LinkContext& ctx, std::string_view bytes) {
  if (ctx.portOpen && ctx.hPort) ctx.hPort->Write(bytes);
}

void SendCommand(LinkContext& ctx, std::string_view bytes) {
  std::lock_guard hold(ctx.mutex);
  SendCommandLocked(ctx, bytes);
}

}  // namespace tolvane
