#include "cli/LinkSession.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "cli/StopSignals.h"
#include "model/ContextLock.h"
#include "protocol/CommandSending.h"
#include "protocol/LinkWorker.h"
#include "protocol/RequestTable.h"

namespace tolvane::cli {
namespace {

using Clock = std::chrono::steady_clock;

// No request takes longer than a read-all chain whose every step meets silence (nine silence
// times); this bound only guards against a module that keeps the engine busy for ever.
constexpr int kMaxPolls = 12 * (kSilenceLimit + 1);

const StepRecord kNothing{};

}  // namespace

LinkSession::LinkSession(PortLocations where, TraceLog& trace)
    : where_(std::move(where)), trace_(trace), engine_(ctx_, dialog_) {
  engine_.Start();
}

LinkSession::~LinkSession() {
  ContextLock hold(ctx_.mutex);
  ctx_.ClosePort();
}

OpenStatus LinkSession::Open(int comNumber, int baud) {
  std::unique_ptr<SerialPort> port;
  const OpenStatus status = OpenPort(where_, comNumber, baud, port);
  trace_.Note("open com " + std::to_string(comNumber) + " at " + std::to_string(baud) + " baud: " +
              (status == OpenStatus::Opened       ? "opened"
               : status == OpenStatus::OpenFailed ? "cannot be opened"
                                                  : "cannot be configured"));
  if (status != OpenStatus::Opened) return status;
  ContextLock hold(ctx_.mutex);
  ctx_.hPort = std::make_unique<TracingPort>(std::move(port), static_cast<WireObserver&>(*this));
  ctx_.portOpen = true;
  return status;
}

void LinkSession::Close() {
  if (!isOpen()) return;
  if (inConfigMode_) {
    {
      ContextLock hold(ctx_.mutex);
      // Ask the module to leave its configuration mode.
      if (ctx_.hPort) ctx_.hPort->Write(kExitConfigCommand);
    }
    inConfigMode_ = false;
    AwaitExitAnswer();
  }
  {
    ContextLock hold(ctx_.mutex);
    ctx_.ClosePort();
    ctx_.ResetOnClose();
  }
  trace_.Note("port closed");
}

void LinkSession::AwaitExitAnswer() {
  // The answer is only waited for, not judged: a slow module's answer left on the line would
  // otherwise greet the next program's "+++" as if it were the answer to that.
  char buffer[256];
  for (int poll = 0; poll < kSilenceLimit; ++poll) {
    std::this_thread::sleep_for(kPollPeriod);
    ContextLock hold(ctx_.mutex);
    if (!ctx_.hPort || ctx_.hPort->Poll(buffer, sizeof buffer) > 0) return;
  }
}

bool LinkSession::isOpen() const {
  ContextLock hold(ctx_.mutex);
  return ctx_.portOpen;
}

bool LinkSession::Run(const std::function<void()>& start, int confirmPolls) {
  steps_.clear();
  runLog_.clear();
  finishingSet_ = false;
  if (StopRequested()) return false;
  std::uint64_t serialBefore = 0;
  size_t logBefore = 0;
  {
    ContextLock hold(ctx_.mutex);
    serialBefore = ctx_.requestSerial;
    logBefore = ctx_.logText.size();
    recordsBefore_ = ctx_.lastRecordSerial;
  }
  start();
  std::uint64_t serialAfter = 0;
  {
    ContextLock hold(ctx_.mutex);
    serialAfter = ctx_.requestSerial;
    runLog_ = ctx_.logText.substr(logBefore);  // a handler may log a refusal itself
  }
  if (!runLog_.empty()) trace_.Log(runLog_);
  if (serialAfter == serialBefore) return false;

  int exitWaits = 0;
  Clock::time_point next = Clock::now() + kPollPeriod;
  for (int poll = 0; poll < kMaxPolls; ++poll) {
    const RxState state = CurrentState();
    if (state == RX_IDLE) break;
    if (EndsForStop(state)) break;
    if (state == RX_AWAIT_EXIT && ++exitWaits > kSilenceLimit) break;
    if (state == RX_AWAIT_CONFIG && confirmPolls > 0 && poll >= confirmPolls) break;
    // Polls keep the worker's period: a fixed schedule, so the pauses add up to no more. A poll
    // that woke late is not followed by another at once: on a busy machine a burst of polls
    // would use up a window in a moment, before the module had time to answer.
    std::this_thread::sleep_until(next);
    const Clock::time_point began = Clock::now();
    PollAndRecord();
    next = std::max(next, began) + kPollPeriod;
  }
  return true;
}

void LinkSession::PollAndRecord() {
  size_t logBefore = 0;
  {
    ContextLock hold(ctx_.mutex);
    polledState_ = ctx_.rxState;
    logBefore = ctx_.logText.size();
  }
  engine_.PollOnce();
  std::string logged;
  {
    ContextLock hold(ctx_.mutex);
    logged = ctx_.logText.substr(logBefore);
  }
  if (!logged.empty()) {
    steps_[polledState_].log += logged;
    runLog_ += logged;
    trace_.Log(logged);
  }
  CurrentState();  // traces the move, if any
}

RxState LinkSession::CurrentState() {
  RxState state = RX_IDLE;
  bool readAll = false;
  {
    ContextLock hold(ctx_.mutex);
    state = ctx_.rxState;
    readAll = ctx_.readAll;
  }
  if (state != tracedState_) {
    // Leaving the wait for "+++" for anything but idle means the module confirmed it.
    if (tracedState_ == RX_AWAIT_CONFIG && state != RX_IDLE) inConfigMode_ = true;
    if (tracedState_ == RX_AWAIT_EXIT && state == RX_IDLE) inConfigMode_ = false;
    trace_.StateChange(tracedState_, state, readAll);
    tracedState_ = state;
    if (listener_) listener_(state);
  }
  return state;
}

bool LinkSession::EndsForStop(RxState state) {
  if (!StopRequested()) return false;
  // A set already out is let finish (its answer or its silence time), so that whether it
  // took is known; anything else is given up at once.
  if (!AwaitsSetAnswer(state)) {
    Abandon(state);
    return true;
  }
  if (!finishingSet_) {
    trace_.Note("stopped by " + StopSignalName() + " in " + std::string(RxStateName(state)) +
                ": the set under way may finish");
    finishingSet_ = true;
  }
  return false;
}

bool LinkSession::AwaitsSetAnswer(RxState state) {
  const Request* request = RequestWaitingIn(state);
  return request != nullptr && request->chain == InChain::No;
}

void LinkSession::Abandon(RxState state) {
  trace_.Note("stopped by " + StopSignalName() + " in " + std::string(RxStateName(state)));
  // "+++" is out: the module may have entered configuration mode without saying so yet.
  if (state == RX_AWAIT_CONFIG) inConfigMode_ = true;
  // A pause, so that whatever goes out next ("ATE") is framed apart from the last command.
  std::this_thread::sleep_for(kPollPeriod);
}

const StepRecord& LinkSession::Step(RxState state) const {
  const auto found = steps_.find(state);
  return found != steps_.end() ? found->second : kNothing;
}

std::optional<RequestRecord> LinkSession::Record(RxState state) const {
  std::optional<RequestRecord> found;
  for (const RequestRecord& record : ctx_.RecordsAfter(recordsBefore_)) {
    if (record.state == state) found = record;
  }
  return found;
}

std::optional<RequestRecord> LinkSession::LastRecord() const {
  const std::vector<RequestRecord> records = ctx_.RecordsAfter(recordsBefore_);
  if (records.empty()) return std::nullopt;
  return records.back();
}

void LinkSession::OnSent(std::string_view bytes) {
  trace_.Sent(bytes);
}

void LinkSession::OnReceived(std::string_view bytes) {
  trace_.Received(bytes);
  steps_[polledState_].received.append(bytes);
}

}  // namespace tolvane::cli
