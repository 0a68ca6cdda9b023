#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/LinkContext.h"
#include "model/ThreadSafety.h"
#include "protocol/DialogOps.h"

namespace tolvane {

struct Request;

// Size of one read from the port.
inline constexpr size_t kReceiveCapacity = 1024;
// Consecutive empty polls after which silence is declared.
inline constexpr int kSilenceLimit = 15;

// UI thread: sends "+++" and puts the worker in wait for the module's confirmation with
// `op` pending. Callers store the values to send in `ctx` first.
void StartRequest(LinkContext& ctx, PendingOp op) TOLVANE_EXCLUDES(ctx.mutex);

// Fills IDC_FIXED_FREQ with the channels for the learnt band and bandwidth, or warns which
// of the two must be read first and unchecks IDC_FIXED. True when it filled the list. Runs on
// either thread.
bool BuildFixedFreqList(LinkContext& ctx, DialogOps& dialog) TOLVANE_EXCLUDES(ctx.mutex);
// While `band` or `bandwidthMHz` is not learnt, no channel plan is in force: warns which of the
// two must be read first, unchecks IDC_FIXED and returns true. Otherwise does nothing.
bool RefuseFixedWithoutPlan(DialogOps& dialog, int band, int bandwidthMHz);

// The worker's state machine. One call of PollOnce is one pass of the poll loop without its
// pause: read the port once, then dispatch the text on rxState or count silence. An answer is
// judged once it is whole: a read whose last byte is neither CR nor LF, or that holds line
// breaks alone, is held and the next read is joined to it; a poll that brings nothing judges
// what is held (line breaks alone are no answer: the poll counts as silent), and a new request
// or a Close drops it. Tests call it directly; LinkWorker calls it every 100 ms. Everything here
// runs without the context lock held: each step takes it for its own accesses, and never
// across a control operation.
class LinkEngine {
 public:
  LinkEngine(LinkContext& ctx, DialogOps& dialog);

  // How an answer ended its request and what it learnt, for the request's record.
  struct Judged {
    RequestOutcome outcome = RequestOutcome::Failed;
    std::string value;
  };

  // What the worker does once when it starts: request a first refresh.
  void Start() TOLVANE_EXCLUDES(ctx_.mutex);
  void PollOnce() TOLVANE_EXCLUDES(ctx_.mutex);

  int silentPolls() const { return silentPolls_; }
  // Whether a read that stopped inside a line is held for the rest of its answer.
  bool answerArriving() const { return !held_.empty(); }
  bool chainOk() const { return chainOk_; }

 private:
  // Implementation details are private to LinkEngine.cpp and its helpers.
  friend class LinkEngineAccess;
  // The request table names each request's answer handler.
  friend std::span<const Request> Requests();

  // Where an answered read leaves rxState before the chain may move on.
  enum class StepEnd { Idle, Wait };

  // Adds a read's bytes to what is held; true when they may be judged: they end a line that
  // holds more than line breaks, hold a NUL (which ends the text), or fill a read.
  bool TakeRead(size_t received);
  void Judge(RxState state) TOLVANE_EXCLUDES(ctx_.mutex);
  void CountSilence(RxState state) TOLVANE_EXCLUDES(ctx_.mutex);
  void Dispatch(RxState state, std::string_view text) TOLVANE_EXCLUDES(ctx_.mutex);

  // Configuration handshake and exit (LinkEngine.cpp).
  void OnConfigAnswer(std::string_view text) TOLVANE_EXCLUDES(ctx_.mutex);
  void SendPendingCommand() TOLVANE_EXCLUDES(ctx_.mutex);
  void OnExitAnswer(std::string_view text) TOLVANE_EXCLUDES(ctx_.mutex);

  // Answers to set commands (SetAnswers.cpp). Each ends its request, whatever it says.
  void OnPlainSetAnswer(const Request& request, std::string_view text) TOLVANE_EXCLUDES(ctx_.mutex);
  void OnSetBandAnswer(const Request& request, std::string_view text) TOLVANE_EXCLUDES(ctx_.mutex);
  void OnSetBandwidthAnswer(const Request& request, std::string_view text)
      TOLVANE_EXCLUDES(ctx_.mutex);
  void OnSetWorkModeAnswer(const Request& request, std::string_view text)
      TOLVANE_EXCLUDES(ctx_.mutex);

  // Answers to get commands (GetAnswers.cpp, HoppingAnswer.cpp).
  void OnVersionAnswer(const Request& request, std::string_view text) TOLVANE_EXCLUDES(ctx_.mutex);
  void OnPowerAnswer(const Request& request, std::string_view text) TOLVANE_EXCLUDES(ctx_.mutex);
  void OnBandAnswer(const Request& request, std::string_view text) TOLVANE_EXCLUDES(ctx_.mutex);
  void OnUartBaudAnswer(const Request& request, std::string_view text) TOLVANE_EXCLUDES(ctx_.mutex);
  void OnKeyAnswer(const Request& request, std::string_view text) TOLVANE_EXCLUDES(ctx_.mutex);
  void OnBandwidthAnswer(const Request& request, std::string_view text)
      TOLVANE_EXCLUDES(ctx_.mutex);
  void OnWorkModeAnswer(const Request& request, std::string_view text) TOLVANE_EXCLUDES(ctx_.mutex);
  void OnHoppingAnswer(const Request& request, std::string_view text) TOLVANE_EXCLUDES(ctx_.mutex);
  Judged ReportHopping(const Request& request, std::string_view text) TOLVANE_EXCLUDES(ctx_.mutex);
  void ShowFixedChannel(const Request& request, int value) TOLVANE_EXCLUDES(ctx_.mutex);
  void FollowFixedFreqSelection(const std::string& shown) TOLVANE_EXCLUDES(ctx_.mutex);

  // Silence (SilenceRules.cpp).
  void OnSilence(RxState state) TOLVANE_EXCLUDES(ctx_.mutex);
  void OnConfigSilence() TOLVANE_EXCLUDES(ctx_.mutex);

  // Request flow (LinkEngine.cpp, ReadChain.cpp).
  void Log(std::string_view line) TOLVANE_EXCLUDES(ctx_.mutex);
  // Whether the request this poll's answer or silence belongs to is still the current one:
  // no request was started and the port was not closed since the poll. A new request started
  // by the UI replaces it, never the other way round, so every change the worker makes to the
  // request's state is made only while this holds, in the same hold.
  bool IsCurrent() const TOLVANE_REQUIRES(ctx_.mutex);
  // Ends an answered set, with its record.
  void EndRequest(const Request& request, RequestOutcome outcome) TOLVANE_EXCLUDES(ctx_.mutex);
  // Ends an answered read: `end` sets the state, then, when the request's place in the chain
  // allows it and a read-all chain runs, the next read goes out (or "ATE" after the last one).
  // Once the worker no longer waits for the read's answer, the read is recorded as `judged`;
  // a read left waiting (the rest of its answer may follow) is recorded when it ends.
  void FinishReadStep(const Request& step, StepEnd end, Judged judged) TOLVANE_EXCLUDES(ctx_.mutex);
  // Records how the request of the current hold ended, with what was sent for it and the
  // answer it was judged on; the lines logged as it ends are added once the poll is over.
  void RecordLocked(PendingOp op, RxState state, RequestOutcome outcome, std::string value = {})
      TOLVANE_REQUIRES(ctx_.mutex);
  // Gives the records made since `serial` the lines this poll logged.
  void AttachLoggedSince(std::uint64_t serial) TOLVANE_EXCLUDES(ctx_.mutex);
  // Sends `command` for the request under way, noting it for the request's record.
  void SendLocked(std::string command) TOLVANE_REQUIRES(ctx_.mutex);
  void ContinueChainLocked(const Request& step) TOLVANE_REQUIRES(ctx_.mutex);

  LinkContext& ctx_;
  DialogOps& dialog_;
  std::array<char, kReceiveCapacity + 1> rx_{};
  // The bytes read so far of an answer whose last line is still arriving.
  std::string held_;
  int silentPolls_ = 0;
  bool chainOk_ = false;
  std::uint64_t seenSerial_ = 0;
  std::uint64_t seenCloses_ = 0;
  // For the records: the command last sent, the text this poll judges and what it logged.
  std::string sent_;
  std::string answer_;
  std::string logged_;
};

}  // namespace tolvane
