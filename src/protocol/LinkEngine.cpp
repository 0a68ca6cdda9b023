#include "protocol/LinkEngine.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "model/TextParse.h"
#include "protocol/CommandTable.h"
#include "protocol/LogLines.h"

namespace tolvane {

LinkEngine::LinkEngine(LinkContext& ctx, DialogOps& dialog) : ctx_(ctx), dialog_(dialog) {}

void LinkEngine::Start() {
  rx_.fill(0);
  ctx_.PostRefresh();
}

void LinkEngine::PollOnce() {
  RxState state = RX_IDLE;
  size_t received = 0;
  {
    std::lock_guard hold(ctx_.mutex);
    if (!ctx_.portOpen || !ctx_.hPort) return;
    if (ctx_.requestSerial != seenSerial_) {
      // A request started since the last poll: it gets a whole silence window of its own.
      seenSerial_ = ctx_.requestSerial;
      silentPolls_ = 0;
    }
    rx_.fill(0);
    received = std::min(ctx_.hPort->Poll(rx_.data(), kReceiveCapacity), kReceiveCapacity);
    state = ctx_.rxState;
  }
  if (received > 0) {
    silentPolls_ = 0;
    Dispatch(state, UpToNul({rx_.data(), received}));
    ctx_.PostRefresh();
    return;
  }
  if (++silentPolls_ > kSilenceLimit) {
    silentPolls_ = 0;
    OnSilence(state);
  }
}

void LinkEngine::Dispatch(RxState state, std::string_view text) {
  switch (state) {
    case RX_AWAIT_CONFIG:
      OnConfigAnswer(text);
      return;
    case RX_AWAIT_EXIT:
      OnExitAnswer(text);
      return;
    case RX_SET_POWER:
    case RX_SET_BAND:
    case RX_SET_UART_BAUD:
    case RX_SET_KEY:
    case RX_SET_BANDWIDTH:
    case RX_SET_HOPPING:
    case RX_SET_WORK_MODE:
      OnSetAnswer(state, text);
      return;
    case RX_GET_VERSION:
    case RX_GET_POWER:
    case RX_GET_BAND:
    case RX_GET_UART_BAUD:
    case RX_GET_KEY:
    case RX_GET_BANDWIDTH:
    case RX_GET_HOPPING:
    case RX_GET_WORK_MODE:
      OnGetAnswer(state, text);
      return;
    case RX_IDLE:
      return;
  }
}

void LinkEngine::OnConfigAnswer(std::string_view text) {
  // A module already in configuration mode answers "+++" with "ERROR": it is ready all the same.
  if (Contains(text, "Enter Config Mode") || Contains(text, "ERROR")) {
    SendPendingCommand();
    return;
  }
  if (Contains(text, "Booting")) {
    Log(log_lines::kBooting);
    CommitIfCurrent([](LinkContext& c) {
      c.rxState = RX_IDLE;
      c.readAll = false;
    });
    return;
  }
  bool chainRunning = false;
  const bool current = CommitIfCurrent([&](LinkContext& c) {
    c.rxState = RX_IDLE;
    chainRunning = c.readAll;
    c.readAll = false;
  });
  if (current) Log(chainRunning ? log_lines::kChainFailed : log_lines::kError);
}

void LinkEngine::SendPendingCommand() {
  bool unknownRequest = false;
  CommitIfCurrent([&](LinkContext& c) {
    c.rxState = RX_IDLE;
    const std::optional<Command> command = CommandFor(c, c.pendingOp);
    if (!command) {
      unknownRequest = true;
      return;
    }
    SendCommandLocked(c, command->text);
    c.rxState = command->next;
  });
  if (unknownRequest) Log(log_lines::kInvalidRequest);
}

void LinkEngine::OnExitAnswer(std::string_view text) {
  if (!Contains(text, "Exit Config Mode")) return;
  CommitIfCurrent([](LinkContext& c) { c.rxState = RX_IDLE; });
}

void LinkEngine::Log(std::string_view line) {
  ctx_.AppendLog(line);
}

bool LinkEngine::CommitIfCurrent(const std::function<void(LinkContext&)>& change) {
  std::lock_guard hold(ctx_.mutex);
  if (ctx_.requestSerial != seenSerial_) return false;
  change(ctx_);
  return true;
}

void LinkEngine::EndRequest() {
  CommitIfCurrent([](LinkContext& c) {
    c.rxState = RX_IDLE;
    c.pendingOp = OP_NONE;
  });
}

}  // namespace tolvane
