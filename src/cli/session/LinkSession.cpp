#include "cli/session/LinkSession.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "cli/platform/StopSignals.h"
#include "model/ContextLock.h"
#include "model/TextParse.h"
#include "protocol/CommandSending.h"
#include "protocol/LinkWorker.h"
#include "protocol/RequestTable.h"

namespace tolvane::cli {
namespace {

using Clock = std::chrono::steady_clock;

// No request takes longer than a read-all chain whose every step meets silence (nine silence
// times); this bound only guards against a module that keeps the engine busy for ever.
constexpr int kMaxPolls = 12 * (kSilenceLimit + 1);
// How long a device server may go on saying its device is in use after its client left.
constexpr std::chrono::milliseconds kServerReleaseTime{1000};

std::string_view OpenWord(OpenStatus status) {
  switch (status) {
    case OpenStatus::Opened:
      return "opened";
    case OpenStatus::OpenFailed:
      return "cannot be opened";
    case OpenStatus::ConfigFailed:
      break;
  }
  return "cannot be configured";
}

}  // namespace

std::optional<RequestRecord> RunResult::Record(RxState state) const {
  std::optional<RequestRecord> found;
  for (const RequestRecord& record : records) {
    if (record.state == state) found = record;
  }
  return found;
}

std::optional<RequestRecord> RunResult::Last() const {
  if (records.empty()) return std::nullopt;
  return records.back();
}

LinkSession::LinkSession(PortLocations where, TraceLog& trace)
    : where_(std::move(where)), trace_(trace), engine_(ctx_, dialog_) {
  engine_.Start();
}

LinkSession::~LinkSession() {
  ContextLock hold(ctx_.mutex);
  ctx_.ClosePort();
}

OpenResult LinkSession::Open(const PortId& target, int baud) {
  std::unique_ptr<SerialPort> port;
  OpenResult result;
  if (target.network) {
    NetworkOpenOptions options;
    options.events = [this](std::string_view event) { trace_.Note(std::string(event)); };
    // A device server lets its device go a moment after its last client left (this program's
    // previous run, or this run before a new rate), and says "in use" until then.
    const Clock::time_point giveUp = Clock::now() + kServerReleaseTime;
    result = OpenNetworkPort(*target.network, baud, port, options);
    while (result.problem == OpenProblem::InUse && Clock::now() < giveUp && !StopRequested()) {
      std::this_thread::sleep_for(kPollPeriod);
      result = OpenNetworkPort(*target.network, baud, port, options);
    }
  } else {
    result = OpenPortExplained(where_, target.com, baud, port);
  }
  const std::string rate = target.RateIsTheServers() ? "the server's rate"
                                                     : std::to_string(baud) + " baud";
  trace_.Note("open " + target.Name() + " at " + rate + ": " + std::string(OpenWord(result.status)));
  if (result.status != OpenStatus::Opened) return result;
  ContextLock hold(ctx_.mutex);
  ctx_.hPort = std::make_unique<TracingPort>(std::move(port), static_cast<WireObserver&>(*this));
  ctx_.portOpen = true;
  recordsSeen_ = ctx_.lastRecordSerial;
  return result;
}

void LinkSession::Close() {
  if (!isOpen()) return;
  if (inConfigMode_ && !CheckLost()) {
    {
      ContextLock hold(ctx_.mutex);
      // Ask the module to leave its configuration mode.
      if (ctx_.hPort) ctx_.hPort->Write(kExitConfigCommand);
    }
    inConfigMode_ = false;
    // Only its answer is waited for: a late answer to the command before it (a slow module's,
    // after a stop) is not the module leaving.
    if (!AwaitToken(kLeftConfigAnswer, kSilenceLimit + 1) && !lost_) {
      trace_.Note("the module did not say it left configuration mode");
    }
  }
  {
    ContextLock hold(ctx_.mutex);
    ctx_.ClosePort();
    ctx_.ResetOnClose();
  }
  trace_.Note("port closed");
}

bool LinkSession::AwaitLateConfirmation(int polls) {
  if (CheckLost()) return false;
  bool confirmed = AwaitToken(kEnteredConfigAnswer, polls);
  if (confirmed) {
    trace_.Note("the module confirmed configuration mode late");
    inConfigMode_ = true;
  }
  return confirmed;
}

bool LinkSession::AwaitToken(std::string_view token, int polls) {
  std::string heard;
  {
    ContextLock hold(ctx_.mutex);
    polledState_ = ctx_.rxState;  // a late answer is masked as its request's
  }
  char buffer[256];
  for (int poll = 0; poll < polls; ++poll) {
    std::this_thread::sleep_for(kPollPeriod);
    {
      ContextLock hold(ctx_.mutex);
      if (!ctx_.hPort) return false;
      const size_t got = ctx_.hPort->Poll(buffer, sizeof buffer);
      heard.append(buffer, got);
    }
    if (Contains(heard, token)) return true;
    if (CheckLost()) return false;
  }
  return false;
}

bool LinkSession::isOpen() const {
  ContextLock hold(ctx_.mutex);
  return ctx_.portOpen;
}

bool LinkSession::CheckLost() {
  if (lost_) return true;
  {
    ContextLock hold(ctx_.mutex);
    lost_ = ctx_.hPort && ctx_.hPort->Lost();
  }
  if (lost_) trace_.Note("the line is lost: it hung up, or the device is gone");
  return lost_;
}

RunResult LinkSession::Run(const std::function<void()>& start, int confirmPolls) {
  RunResult result;
  finishingSet_ = false;
  if (StopRequested()) {
    result.stopped = true;
    return result;
  }
  std::uint64_t serialBefore = 0;
  std::uint64_t recordsBefore = 0;
  size_t logBefore = 0;
  {
    ContextLock hold(ctx_.mutex);
    serialBefore = ctx_.requestSerial;
    recordsBefore = ctx_.lastRecordSerial;
    logBefore = ctx_.logText.size();
  }
  start();
  std::uint64_t serialAfter = 0;
  {
    ContextLock hold(ctx_.mutex);
    serialAfter = ctx_.requestSerial;
    result.refusal = ctx_.logText.substr(logBefore);  // a handler may log a refusal itself
  }
  if (!result.refusal.empty()) trace_.Log(result.refusal);
  result.started = serialAfter != serialBefore;
  if (!result.started) return result;
  result.refusal.clear();

  int exitWaits = 0;
  Clock::time_point next = Clock::now() + kPollPeriod;
  for (int poll = 0; poll < kMaxPolls; ++poll) {
    const RxState state = CurrentState();
    if (state == RX_IDLE) break;
    if (CheckLost()) break;
    if (EndsForStop(state)) break;
    if (state == RX_AWAIT_EXIT && ++exitWaits > kSilenceLimit) break;
    if (state == RX_AWAIT_CONFIG && confirmPolls > 0 && poll >= confirmPolls &&
        !ConfirmationArriving(poll - confirmPolls)) {
      break;
    }
    // Polls keep the worker's period: a fixed schedule, so the pauses add up to no more. A poll
    // that woke late is not followed by another at once: on a busy machine a burst of polls
    // would use up a window in a moment, before the module had time to answer.
    std::this_thread::sleep_until(next);
    const Clock::time_point began = Clock::now();
    PollAndTrace();
    next = std::max(next, began) + kPollPeriod;
  }
  result.records = ctx_.RecordsAfter(recordsBefore);
  result.stopped = StopRequested();
  result.lost = lost_;
  return result;
}

bool LinkSession::ConfirmationArriving(int pollsOver) const {
  // An answer still on the line is let finish; a line that trickles bytes for ever is not.
  return engine_.answerArriving() && pollsOver < kSilenceLimit;
}

void LinkSession::PollAndTrace() {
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
  if (!logged.empty()) trace_.Log(logged);
  // A code the engine read is masked wherever it shows up later, whatever its quoting.
  for (const RequestRecord& record : ctx_.RecordsAfter(recordsSeen_)) {
    recordsSeen_ = record.serial;
    if (record.state == RX_GET_KEY && record.outcome == RequestOutcome::Done) {
      trace_.LearnCode(record.value);
    }
  }
  CurrentState();  // traces the move, if any
}

RxState LinkSession::CurrentState() {
  const LinkContext::Progress progress = ctx_.RequestProgress();
  const RxState state = progress.rxState;
  if (state != tracedState_) {
    // Leaving the wait for "+++" for anything but idle means the module confirmed it.
    if (tracedState_ == RX_AWAIT_CONFIG && state != RX_IDLE) inConfigMode_ = true;
    if (tracedState_ == RX_AWAIT_EXIT && state == RX_IDLE) inConfigMode_ = false;
    trace_.StateChange(tracedState_, state, progress.readAll);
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

void LinkSession::OnSent(std::string_view bytes) {
  trace_.Sent(bytes);
}

void LinkSession::OnReceived(std::string_view bytes) {
  trace_.Received(bytes, polledState_);
}

}  // namespace tolvane::cli
