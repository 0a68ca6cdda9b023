#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/files/TraceLog.h"
#include "dialog/Bindings.h"
#include "dialog/HeadlessDialog.h"
#include "dialog/HeadlessHost.h"
#include "dialog/ParamRequests.h"
#include "model/LinkContext.h"
#include "protocol/LinkEngine.h"
#include "serial/SerialPort.h"
#include "serial/TracingPort.h"
#include "cli/words/PortId.h"

namespace tolvane::cli {

// What one Run did: the engine's records of the requests that ended, or why none did.
struct RunResult {
  bool started = false;                // a request went out: no handler refused the input
  std::string refusal;                 // what the handler logged when it refused, if it did
  std::vector<RequestRecord> records;  // the requests that ended, in order
  bool stopped = false;                // a stop signal came (StopSignals.h)
  bool lost = false;                   // the port was lost: hung up, the device gone

  // The record of the request that ended in `state` (the later one should two end there);
  // nothing when none did. RX_AWAIT_CONFIG: the module never entered configuration mode.
  std::optional<RequestRecord> Record(RxState state) const;
  // The last record; nothing when no request ended (a stop or a lost port ended the run).
  std::optional<RequestRecord> Last() const;
};

// The dialog's engine without the dialog: one link context, the headless dialog and the
// engine's state machine, polled once per poll period on the caller's thread, as the worker
// polls it. A request is started the way a button starts it and run until the engine is idle
// again; the engine's records say how each request ended. The buttons are the dialog's own
// handlers, acting on the headless dialog.
class LinkSession : private WireObserver {
 public:
  LinkSession(PortLocations where, TraceLog& trace);
  ~LinkSession() override;
  LinkSession(const LinkSession&) = delete;
  LinkSession& operator=(const LinkSession&) = delete;

  // The port row's Open: the same exclusive open and configuration.
  OpenResult Open(const PortId& port, int baud);
  // The port row's Close: "ATE", then the port is closed and what was learnt is forgotten.
  // Unlike the dialog, "ATE" only goes out while the module may be in configuration mode (it
  // confirmed entering, or "+++" went out unanswered, and it has not confirmed leaving), and
  // the port then stays open until the module says it left (at most the silence time): a
  // module frames commands by the pauses between them, and an "ATE" followed at once by the
  // next program's (or the next rate's) "+++" would reach it as one command that is neither;
  // its answer, left on the line, would greet the next program's "+++".
  void Close();
  bool isOpen() const;
  // The module stayed in configuration mode across a reopen (a new UART rate): Close sends
  // "ATE" although this session never saw it enter.
  void AssumeConfigMode() { inConfigMode_ = true; }
  // Whether the port was lost: no byte will pass again.
  bool lost() const { return lost_; }

  // Runs `start` (what a button does), then polls until the request has ended: the engine is
  // idle again, or the exit answer of a read-all chain stayed away for the silence time.
  // With `confirmPolls` above 0 the run also ends when the module has not confirmed
  // configuration mode after that many polls (a scan that cannot wait out the silence time at
  // every rate), unless an answer is still arriving then: it is read to its end first. A lost port ends the run. A stop signal (StopSignals.h) ends it too: a set
  // whose command is out is let finish, anything else is given up at once; once one has come,
  // no request is started.
  RunResult Run(const std::function<void()>& start, int confirmPolls = 0);

  // After a run that ended unconfirmed: watches the line for `polls` more polls for a late
  // confirmation of "+++"; true when one came, and Close then lets the module out again.
  bool AwaitLateConfirmation(int polls);

  // Told each new state the engine moves to (for progress).
  void SetStateListener(std::function<void(RxState)> listener) { listener_ = std::move(listener); }

  LinkContext& context() { return ctx_; }
  HeadlessDialog& dialog() { return dialog_; }
  // The dialog's request and option buttons; warnings they raise go to dialog().
  ParamRequests& requests() { return requests_; }

 private:
  void OnSent(std::string_view bytes) override;
  void OnReceived(std::string_view bytes) override;
  // One poll of the engine with what it logged, learnt and how its state moved traced.
  void PollAndTrace();
  // Polls the line itself, a poll period at a time, until `token` arrives or `polls` have
  // passed; true when it came.
  bool AwaitToken(std::string_view token, int polls);
  // Whether a confirmation is still arriving, `pollsOver` polls past the run's last one.
  bool ConfirmationArriving(int pollsOver) const;
  // Notes a lost port once; true when it is lost.
  bool CheckLost();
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
  RxState polledState_ = RX_IDLE;  // the state the poll under way reads its answer in
  RxState tracedState_ = RX_IDLE;
  std::uint64_t recordsSeen_ = 0;  // the engine's last record traced
  std::function<void(RxState)> listener_;
  bool inConfigMode_ = false;
  bool finishingSet_ = false;  // a stop came while the run's set was out
  bool lost_ = false;
};

}  // namespace tolvane::cli
