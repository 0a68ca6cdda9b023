#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "module-sim/CommandFramer.h"
#include "module-sim/LineOutput.h"
#include "module-sim/ModuleResponder.h"
#include "module-sim/PortLink.h"
#include "module-sim/PseudoTerminal.h"
#include "module-sim/SimConfig.h"

namespace tolvane {

// A simulated radio module on a pseudo-terminal linked into a port directory as "comN". It
// serves on a thread of its own from Start() to Stop(); every accessor is safe to call from
// any thread meanwhile.
class ModuleSimulator {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ModuleSimulator(SimConfig config);
  ~ModuleSimulator();
  ModuleSimulator(const ModuleSimulator&) = delete;
  ModuleSimulator& operator=(const ModuleSimulator&) = delete;

  // Opens the line, links it and starts serving. False (see lastError()) when the COM number
  // is outside 1281..2048, the link cannot be made, or it was started already.
  bool Start();
  // Stops serving, closes the line and removes the link. Safe to call more than once.
  void Stop();
  std::string lastError() const;

  int comNumber() const { return config_.comNumber; }
  std::string portDirectory() const { return config_.portDirectory; }
  std::string linkPath() const { return link_.path(); }
  // The pseudo-terminal the link points at now (a new one after the line came back); empty
  // while the line is down.
  std::string slavePath() const;

  ModuleSettings settings() const;
  void SetSettings(const ModuleSettings& settings);
  bool configMode() const;

  // How long one byte of an answer takes on the line at the module's rate now; zero when the
  // answers are not paced.
  std::chrono::nanoseconds byteTime() const;

  SimFaults faults() const;
  // Replaces the faults and re-arms the one-shot ones (flood, hang-up, the hang-up count).
  void SetFaults(const SimFaults& faults);
  // Sends the answer a `holdOn` fault (or a held split) keeps back, now.
  void ReleaseHeldAnswer();

  // Commands heard at the module's UART rate, in order of arrival (the latest 10000).
  std::vector<std::string> commandsReceived() const;
  // Commands that arrived while the line's rate differed from the module's: not understood.
  std::vector<std::string> commandsAtWrongRate() const;
  void ClearCommands();

  bool lineUp() const;
  int hangups() const;  // times the line has been dropped

  // Waits until commandsReceived() holds `count` commands, or the time-out passes.
  bool WaitForCommands(size_t count, std::chrono::milliseconds timeout) const;
  // Answers whose last byte the line has taken (held in its buffer for the PC to read or
  // flush), counted over the simulator's life; a silenced or empty answer does not count.
  size_t answersWritten() const;
  bool WaitForAnswersWritten(size_t count, std::chrono::milliseconds timeout) const;
  // Waits until the line is up (or down), or the time-out passes.
  bool WaitForLine(bool up, std::chrono::milliseconds timeout) const;
  // Waits until the module has nothing more to say of its own accord: every queued piece
  // (a late answer, the second half of a cut one) has gone to the line, or the line is full
  // and the rest waits for the PC to read it (a flood). A half held back for the next command
  // is not said of its own accord.
  bool WaitForOutputSettled(std::chrono::milliseconds timeout) const;
  // Waits until the module has taken in everything the PC had written when it was called: a
  // whole pass over the line that began after the call has ended, and no command waits for
  // the line to go idle.
  bool WaitUntilCaughtUp(std::chrono::milliseconds timeout) const;

 private:
  void Run();
  int PollTimeoutMs(Clock::time_point now) const;
  void ReadLine(Clock::time_point now);
  // Notes whether a program has the port open and, while none has, lifts a stale exclusive
  // mark now and then.
  void WatchForClients(Clock::time_point now);
  // A new pseudo-terminal under the same COM number, for a line no open can get through.
  void ReplaceLine();
  void HandleCommand(const std::string& command, Clock::time_point now);
  // How long a byte takes on the line at the module's rate now (zero: no pace).
  LineOutput::Pace BytePace() const;
  // The responder's answer, with the faults that change what a command does.
  std::string Answered(const std::string& command);
  // Queues the echo, the answer and a flood as `shaping` has them; returns when the last of
  // them will have gone out.
  Clock::time_point Reply(const std::string& command, const std::string& answer,
                          Clock::time_point now, const SimFaults& shaping, LineOutput::Pace pace);
  // Queues an answer cut as the split and chunk faults say; returns when its last byte will
  // have gone out (the first half's, when the rest is held back).
  Clock::time_point SendAnswer(const std::string& bytes, Clock::time_point at,
                               const SimFaults& shaping, LineOutput::Pace pace);
  Clock::time_point SendChunks(const std::string& bytes, Clock::time_point at, int chunks,
                               LineOutput::Pace pace);
  // The rest of a split answer held back for the next command goes out now.
  void SendHeldRest(Clock::time_point now, LineOutput::Pace pace);
  void HangUp(Clock::time_point now);
  void ComeBack();
  void Record(std::vector<std::string>& list, const std::string& command);
  void Tell(std::string message);
  void TellPending();
  void Wake();

  SimConfig config_;
  PortLink link_;
  PseudoTerminal line_;
  CommandFramer framer_;
  LineOutput output_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  ModuleResponder responder_;
  SimFaults faults_;
  std::vector<std::string> heard_;
  std::vector<std::string> wrongRate_;
  std::string lastError_;
  std::vector<std::string> events_;  // told to onEvent outside the lock

  Clock::time_point startedAt_{};
  int commandsSinceArmed_ = 0;  // answered, for the hang-up after the Nth
  int heardSinceArmed_ = 0;     // understood, for the answer faults from the Nth
  std::string heldRest_;        // the rest of a split answer, waiting for the next command
  bool floodSent_ = false;
  bool hangupDone_ = false;
  std::optional<Clock::time_point> hangupAt_;
  std::optional<Clock::time_point> returnAt_;
  int hangups_ = 0;
  Clock::time_point nextExclusiveCheck_{};
  bool lineFree_ = false;  // no program had the port open at the last look
  std::optional<Clock::time_point> freeSince_;

  std::uint64_t passes_ = 0;  // passes over the line ended, for WaitUntilCaughtUp

  bool running_ = false;
  bool stopping_ = false;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::thread thread_;
};

}  // namespace tolvane
