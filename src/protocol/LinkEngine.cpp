#include "protocol/LinkEngine.h"

#include <algorithm>
#include <utility>

#include "model/ContextLock.h"
#include "model/TextParse.h"
#include "protocol/AnswerText.h"
#include "protocol/CommandSending.h"
#include "protocol/LogLines.h"
#include "protocol/RequestTable.h"

namespace tolvane {

LinkEngine::LinkEngine(LinkContext& ctx, DialogOps& dialog) : ctx_(ctx), dialog_(dialog) {}

void LinkEngine::Start() {
  rx_.fill(0);
  ctx_.PostRefresh();
}

void LinkEngine::PollOnce() {
  RxState state = RX_IDLE;
  size_t received = 0;
  std::uint64_t recordsBefore = 0;
  {
    ContextLock hold(ctx_.mutex);
    if (!ctx_.portOpen || !ctx_.hPort) return;
    if (ctx_.requestSerial != seenSerial_) {
      // A request started since the last poll: it gets a whole silence window of its own.
      seenSerial_ = ctx_.requestSerial;
      silentPolls_ = 0;
      // Its "+++" went out in the same hold as the serial changed, so what is held was read
      // before it: no part of this request's answer.
      held_.clear();
      sent_ = kEnterConfigCommand;
    }
    // What was held came over a port closed since: it belongs to no line open now.
    if (ctx_.portCloses != seenCloses_) held_.clear();
    seenCloses_ = ctx_.portCloses;
    rx_.fill(0);
    received = std::min(ctx_.hPort->Poll(rx_.data(), kReceiveCapacity), kReceiveCapacity);
    state = ctx_.rxState;
    recordsBefore = ctx_.lastRecordSerial;
  }
  logged_.clear();
  answer_.clear();
  if (received > 0) {
    silentPolls_ = 0;
    if (TakeRead(received)) Judge(state);
  } else if (!OnlyLineBreaks(held_)) {
    // The line went quiet inside a line: nothing more of that answer is coming.
    Judge(state);
  } else {
    // Nothing, or line breaks alone, came: no answer yet. Those are kept for the line that
    // follows them.
    CountSilence(state);
  }
  AttachLoggedSince(recordsBefore);
}

bool LinkEngine::TakeRead(size_t received) {
  held_.append(rx_.data(), received);
  // The text ends at its first NUL: once one has come, nothing later can change it.
  if (held_.find('\0') != std::string::npos) return true;
  // As much as a whole read without a line end is no answer still arriving but noise: it is
  // judged as it is.
  if (held_.size() >= kReceiveCapacity) return true;
  // Every answer opens with a line break: line breaks alone are the start of an answer.
  if (OnlyLineBreaks(held_)) return false;
  return !EndsInsideLine(held_);
}

void LinkEngine::Judge(RxState state) {
  // The answer's text ends at its first NUL, wherever the reads happened to cut it.
  const std::string bytes = std::exchange(held_, {});
  answer_ = UpToNul(bytes);
  Dispatch(state, answer_);
  ctx_.PostRefresh();
}

void LinkEngine::CountSilence(RxState state) {
  if (++silentPolls_ > kSilenceLimit) {
    silentPolls_ = 0;
    OnSilence(state);
  }
}

void LinkEngine::AttachLoggedSince(std::uint64_t serial) {
  if (logged_.empty()) return;
  ContextLock hold(ctx_.mutex);
  for (RequestRecord& record : ctx_.records) {
    if (record.serial > serial) record.logged = logged_;
  }
}

void LinkEngine::Dispatch(RxState state, std::string_view text) {
  if (state == RX_AWAIT_CONFIG) {
    OnConfigAnswer(text);
  } else if (state == RX_AWAIT_EXIT) {
    OnExitAnswer(text);
  } else if (const Request* request = RequestWaitingIn(state)) {
    (this->*request->answer)(*request, text);
  }
  // Idle: the text is dropped.
}

void LinkEngine::OnConfigAnswer(std::string_view text) {
  // A module already in configuration mode answers "+++" with "ERROR": it is ready all the same.
  if (Contains(text, kEnteredConfigAnswer) || Contains(text, kAlreadyInConfigAnswer)) {
    SendPendingCommand();
    return;
  }
  if (Contains(text, "Booting")) {
    Log(log_lines::kBooting);
    ContextLock hold(ctx_.mutex);
    if (!IsCurrent()) return;
    RecordLocked(ctx_.pendingOp, RX_AWAIT_CONFIG, RequestOutcome::Booting);
    ctx_.rxState = RX_IDLE;
    ctx_.readAll = false;
    return;
  }
  bool chainRunning = false;
  {
    ContextLock hold(ctx_.mutex);
    if (!IsCurrent()) return;
    RecordLocked(ctx_.pendingOp, RX_AWAIT_CONFIG, RequestOutcome::Failed);
    ctx_.rxState = RX_IDLE;
    chainRunning = ctx_.readAll;
    ctx_.readAll = false;
  }
  Log(chainRunning ? log_lines::kChainFailed : log_lines::kError);
}

void LinkEngine::SendPendingCommand() {
  {
    ContextLock hold(ctx_.mutex);
    if (!IsCurrent()) return;
    ctx_.rxState = RX_IDLE;
    if (const Request* request = RequestFor(ctx_.pendingOp)) {
      SendLocked(CommandText(ctx_, *request));
      ctx_.rxState = request->state;
      return;
    }
  }
  Log(log_lines::kInvalidRequest);
}

void LinkEngine::OnExitAnswer(std::string_view text) {
  if (!Contains(text, kLeftConfigAnswer)) return;
  ContextLock hold(ctx_.mutex);
  if (IsCurrent()) ctx_.rxState = RX_IDLE;
}

void LinkEngine::Log(std::string_view line) {
  logged_.append(line);
  ctx_.AppendLog(line);
}

void LinkEngine::SendLocked(std::string command) {
  SendCommandLocked(ctx_, command);
  sent_ = std::move(command);
}

bool LinkEngine::IsCurrent() const {
  return ctx_.requestSerial == seenSerial_ && ctx_.portCloses == seenCloses_;
}

void LinkEngine::EndRequest(const Request& request, RequestOutcome outcome) {
  ContextLock hold(ctx_.mutex);
  if (!IsCurrent()) return;
  std::string value;
  if (outcome == RequestOutcome::Done) {
    value = request.learnt != nullptr ? request.learnt(ctx_) : request.value(ctx_);
  }
  RecordLocked(request.op, request.state, outcome, std::move(value));
  ctx_.rxState = RX_IDLE;
  ctx_.pendingOp = OP_NONE;
}

void LinkEngine::RecordLocked(PendingOp op, RxState state, RequestOutcome outcome,
                              std::string value) {
  ctx_.AddRecord({.op = op,
                  .state = state,
                  .outcome = outcome,
                  .value = std::move(value),
                  .sent = sent_,
                  .answer = answer_});
}

}  // namespace tolvane
