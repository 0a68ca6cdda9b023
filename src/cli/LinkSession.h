#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/HeadlessHost.h"
#include "cli/TraceLog.h"
#include "cli/TracingPort.h"
#include "dialog/Bindings.h"
#include "dialog/HeadlessDialog.h"
#include "dialog/ParamRequests.h"
#include "model/LinkContext.h"
#include "protocol/LinkEngine.h"
#include "serial/SerialPort.h"

namespace tolvane::cli {

// What one engine state gathered while a request ran: the log lines written while waiting in
// it and the bytes received there.
struct StepRecord {
  std::string log;
  std::string received;
};

// The dialog's engine without the dialog: one link context, the headless dialog and the
// engine's state machine, polled once per poll period on the caller's thread, as the worker
// polls it. A request is started the way a button starts it and run until the engine is idle
// again; what the engine logged and received on the way is kept by state. The buttons are the
// dialog's own handlers, acting on the headless dialog.
class LinkSession : private WireObserver {
 public:
  LinkSession(PortLocations where, TraceLog& trace);
  ~LinkSession() override;
  LinkSession(const LinkSession&) = delete;
  LinkSession& operator=(const LinkSession&) = delete;

  // The port row's Open: the same exclusive open and configuration.
  OpenStatus Open(int comNumber, int baud);
  // The port row's Close: "ATE", then the port is closed and what was learnt is forgotten.
  // Unlike the dialog, "ATE" only goes out while the module may be in configuration mode (it
  // confirmed entering and has not confirmed leaving), and the port then stays open until the
  // module answers (at most the silence time): a module frames commands by the pauses between
  // them, and an "ATE" followed at once by the next program's (or the next rate's) "+++" would
  // reach it as one command that is neither.
  void Close();
  bool isOpen() const;
  // The module stayed in configuration mode across a reopen (a new UART rate): Close sends
  // "ATE" although this session never saw it enter.
  void AssumeConfigMode() { inConfigMode_ = true; }

  // Runs `start` (what a button does), then polls until the request has ended: the engine is
  // idle again, or the exit answer of a read-all chain stayed away for the silence time.
  // False when `start` started no request (a handler refused the input). With
  // `confirmPolls` above 0 the run also ends when the module has not confirmed configuration
  // mode after that many polls (a scan that cannot wait out the silence time at every rate).
  // A stop signal (StopSignals.h) ends the run: a set whose command is out is let finish,
  // anything else is given up at once; once one has come, no request is started.
  bool Run(const std::function<void()>& start, int confirmPolls = 0);

  // What the last Run gathered in `state`; empty when it never waited there.
  const StepRecord& Step(RxState state) const;
  // The engine's record of the request that ended in `state` during the last Run (the later
  // one should two end there); nothing when none did. RX_AWAIT_CONFIG: the module never
  // entered configuration mode.
  std::optional<RequestRecord> Record(RxState state) const;
  // The record of the last request that ended during the last Run; nothing when none did
  // (a stop abandoned it).
  std::optional<RequestRecord> LastRecord() const;
  // Every line logged during the last Run, in order.
  const std::string& runLog() const { return runLog_; }

  // Told each new state the engine moves to (for progress).
  void SetStateListener(std::function<void(RxState)> listener) { listener_ = std::move(listener); }

  LinkContext& context() { return ctx_; }
  HeadlessDialog& dialog() { return dialog_; }
  // The dialog's request and option buttons; warnings they raise go to dialog().
  ParamRequests& requests() { return requests_; }

 private:
  void OnSent(std::string_view bytes) override;
  void OnReceived(std::string_view bytes) override;
  // One poll of the engine with what it logged and how its state moved recorded.
  void PollAndRecord();
  // Waits, a poll period at a time, until the answer to "ATE" arrives or the silence time
  // has passed.
  void AwaitExitAnswer();
  RxState CurrentState();
  // Whether a stop signal ends the run now, in `state`.
  bool EndsForStop(RxState state);
  // Gives up the request under way for a stop signal.
  void Abandon(RxState state);
  // Whether `state` waits for the answer to a set command.
  static bool AwaitsSetAnswer(RxState state);

  PortLocations where_;
  TraceLog& trace_;
  LinkContext ctx_;
  HeadlessDialog dialog_;
  HeadlessHost host_;
  Bindings bindings_{ctx_, dialog_, host_};
  ParamRequests requests_{ctx_, dialog_, bindings_};
  LinkEngine engine_;
  std::map<RxState, StepRecord> steps_;
  RxState polledState_ = RX_IDLE;  // the state the poll under way reads its answer in
  RxState tracedState_ = RX_IDLE;
  std::string runLog_;
  std::uint64_t recordsBefore_ = 0;  // the engine's last record before this Run
  std::function<void(RxState)> listener_;
  bool inConfigMode_ = false;
  bool finishingSet_ = false;  // a stop came while the run's set was out
};

}  // namespace tolvane::cli
