#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/LinkContext.h"
#include "protocol/DialogOps.h"

namespace tolvane {

// Size of one read from the port.
inline constexpr size_t kReceiveCapacity = 1024;
// Consecutive empty polls after which silence is declared.
inline constexpr int kSilenceLimit = 15;

// UI thread: sends "+++" and puts the worker in wait for the module's confirmation with
// `op` pending. Callers store the values to send in `ctx` first.
void StartRequest(LinkContext& ctx, PendingOp op);

// Fills IDC_FIXED_FREQ with the channels for the learnt band and bandwidth, or warns which
// of the two must be read first and unchecks IDC_FIXED. Runs on either thread.
void BuildFixedFreqList(LinkContext& ctx, DialogOps& dialog);

// The worker's state machine. One call of PollOnce is one pass of the poll loop without its
// pause: read the port once, then dispatch the text on rxState or count silence. Tests call
// it directly; LinkWorker calls it every 100 ms.
class LinkEngine {
 public:
  LinkEngine(LinkContext& ctx, DialogOps& dialog);

  // What the worker does once when it starts: request a first refresh.
  void Start();
  void PollOnce();

  int silentPolls() const { return silentPolls_; }
  bool chainOk() const { return chainOk_; }

 private:
  // Implementation details are private to LinkEngine.cpp and its helpers.
  friend class LinkEngineAccess;

  // Where an answered read leaves rxState before the chain may move on.
  enum class StepEnd { Idle, Wait };

  void Dispatch(RxState state, std::string_view text);

  // Configuration handshake and exit (LinkEngine.cpp).
  void OnConfigAnswer(std::string_view text);
  void SendPendingCommand();
  void OnExitAnswer(std::string_view text);

  // Answers to set commands (SetAnswers.cpp).
  void OnSetAnswer(RxState state, std::string_view text);
  void OnSetBandAnswer(bool ok);
  void OnSetBandwidthAnswer(bool ok);
  void OnSetWorkModeAnswer(std::string_view text);

  // Answers to get commands (GetAnswers.cpp, HoppingAnswer.cpp).
  void OnGetAnswer(RxState state, std::string_view text);
  void OnVersionAnswer(std::string_view text);
  void OnPowerAnswer(std::string_view text);
  void OnBandAnswer(std::string_view text);
  void OnUartBaudAnswer(std::string_view text);
  void OnKeyAnswer(std::string_view text);
  void OnBandwidthAnswer(std::string_view text);
  void OnWorkModeAnswer(std::string_view text);
  void OnHoppingAnswer(std::string_view text);
  void ReportHopping(std::string_view text);
  void ShowFixedChannel(int value);
  void FollowFixedFreqSelection(const std::string& shown);

  // Silence (SilenceRules.cpp).
  void OnSilence(RxState state);
  void OnConfigSilence();

  // Request flow (LinkEngine.cpp, ReadChain.cpp).
  void Log(std::string_view line);
  // Runs `change` under ctx.mutex unless the UI has started a new request since this poll:
  // a new request replaces the one this answer belongs to, never the other way round.
  bool CommitIfCurrent(const std::function<void(LinkContext&)>& change);
  void EndRequest();
  // Ends an answered read: `end` sets the state, then, when `mayContinue` and a read-all
  // chain runs, the next read goes out (or "ATE" after the last one).
  void FinishReadStep(RxState step, StepEnd end, bool mayContinue);
  static void ContinueChainLocked(LinkContext& ctx, RxState step);

  LinkContext& ctx_;
  DialogOps& dialog_;
  std::array<char, kReceiveCapacity + 1> rx_{};
  int silentPolls_ = 0;
  bool chainOk_ = false;
  std::uint64_t seenSerial_ = 0;
};

}  // namespace tolvane
