/*
 * Serves a simulated module from one worker thread: bytes read from the line are framed into
 * commands, the responder answers them, the active faults reshape the answers, and each pass pumps
 * to the line what is due. One mutex guards the line, responder, faults, queue and events; the
 * worker gives it up while it polls and while it calls onEvent. Stop, SetFaults and
 * ReleaseHeldAnswer also write to a wake pipe, which cuts the poll short. Stop joins the worker
 * before it takes the line down.
 */
#include "module-sim/ModuleSimulator.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "module-sim/AnswerShaping.h"
#include "serial/SerialPort.h"

namespace tolvane {

namespace {

using std::chrono::milliseconds;

// Bounds one poll, so that changes which wake nothing are still noticed soon, such as a program
// opening the port while the master is left out of the poll set.
constexpr milliseconds kLongestPoll{10};
// A look for a stale exclusive mark opens the port for a moment: only once the port has been
// free that long, and then that often, so as hardly ever to meet a program opening it.
constexpr milliseconds kExclusiveCheckInterval{100};
constexpr size_t kCommandHistory = 10000;
constexpr size_t kMaxReadPerPass = 64 * 1024;
// What the answers look like before the answer faults take effect.
const SimFaults kNoFaults{};

// The top directory is filled in only together with the directory; a config that names its own
// directory keeps its portDirectoryTop as given.
SimConfig WithPortDirectory(SimConfig config) {
  if (config.portDirectory.empty()) {
    const PortLocations defaults = PortLocations::Default();
    config.portDirectory = defaults.portDirectory;
    config.portDirectoryTop = defaults.portDirectoryTop;
  }
  return config;
}

}  // namespace

// The later members are built from config_, since the parameter has been moved from. This relies
// on config_ being declared first in the class.
ModuleSimulator::ModuleSimulator(SimConfig config)
    : config_(WithPortDirectory(std::move(config))),
      link_(config_.portDirectoryTop, config_.portDirectory, config_.comNumber),
      responder_(config_.settings),
      faults_(config_.faults) {}

// Destroying a thread that is still joinable would end the whole process.
ModuleSimulator::~ModuleSimulator() { Stop(); }

bool ModuleSimulator::Start() {
  std::unique_lock lock(mutex_);
  if (running_) {
    lastError_ = "the simulator is running already";
    return false;
  }
  if (config_.comNumber < kMinSimComNumber || config_.comNumber > kMaxSimComNumber) {
    lastError_ = "COM number " + std::to_string(config_.comNumber) +
                 " is outside 1281..2048 (lower numbers belong to real serial devices)";
    return false;
  }
  std::array<int, 2> wake{};
  // Both ends are non-blocking: the worker drains the pipe until a read finds nothing, and Wake
  // must not stall on a full pipe.
  if (pipe2(wake.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    lastError_ = std::string("pipe2: ") + std::strerror(errno);
    return false;
  }
  wakeRead_ = wake[0];
  wakeWrite_ = wake[1];
  std::string error;
  // A failed Open skips the link, and both failures share this cleanup. Setting the descriptors
  // back to -1 turns Wake into a no-op.
  if (!line_.Open(responder_.settings().uartBaud, error) ||
      !link_.Create(line_.slavePath(), error)) {
    line_.Close();
    close(wakeRead_);
    close(wakeWrite_);
    wakeRead_ = wakeWrite_ = -1;
    lastError_ = error;
    return false;
  }
  if (const std::string problem = link_.TrustProblem(); !problem.empty()) {
    Tell("Note: " + problem + "; the assistant will not take ports from there.");
  }
  startedAt_ = Clock::now();
  stopping_ = false;
  running_ = true;
  // The worker's first act is to lock mutex_, so it waits until the unlock below and sees the
  // finished state. TellPending locks mutex_ itself and so has to come after that unlock.
  thread_ = std::thread(&ModuleSimulator::Run, this);
  lock.unlock();
  TellPending();
  return true;
}

void ModuleSimulator::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    stopping_ = true;
  }
  Wake();
  // Joined without the lock: the worker needs mutex_ to see stopping_ and leave its loop, so
  // holding it here would deadlock.
  thread_.join();
  std::lock_guard lock(mutex_);
  line_.Close();
  link_.Remove();
  // Queued output, a partly read command and pending deadlines must not leak into a later Start.
  // Settings, configuration mode and the command lists are kept.
  output_.Clear();
  heldRest_.clear();
  framer_.Clear();
  hangupAt_.reset();
  returnAt_.reset();
  close(wakeRead_);
  close(wakeWrite_);
  wakeRead_ = wakeWrite_ = -1;
  running_ = false;
  changed_.notify_all();
}

void ModuleSimulator::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const Clock::time_point before = Clock::now();
    std::array<pollfd, 2> fds{};
    fds[0] = {wakeRead_, POLLIN, 0};
    nfds_t count = 1;
    // On Linux the master reports a hang-up for as long as a slave that was opened stays closed,
    // which would end every poll at once. Leaving it out lets the loop rest; ReadLine still looks
    // at the line on each pass.
    if (line_.isOpen() && !lineFree_) {
      // POLLOUT is asked for only when the output is full, because a line with room would wake the
      // poll at once.
      const short out = output_.Full() ? POLLOUT : 0;
      fds[1] = {line_.masterFd(), static_cast<short>(POLLIN | out), 0};
      count = 2;
    }
    const int timeout = PollTimeoutMs(before);
    lock.unlock();
    // Only this thread closes or replaces the line while it runs, so the descriptor stays valid
    // without the lock, and the accessors can get in meanwhile.
    poll(fds.data(), count, timeout);
    std::array<char, 64> drain{};
    while (read(wakeRead_, drain.data(), drain.size()) > 0) {
    }
    lock.lock();
    if (stopping_) break;

    const Clock::time_point now = Clock::now();
    if (line_.isOpen()) ReadLine(now);
    // Takes commands that are ended by silence rather than by their bytes. If one of them hangs up
    // the line, HangUp clears the framer and the loop ends.
    while (std::optional<std::string> command = framer_.TakeIdle(now)) {
      HandleCommand(*command, now);
    }
    // Comes after the commands, which may have set the deadline in this very pass. The steps below
    // test isOpen again because the line may have just gone.
    if (hangupAt_ && now >= *hangupAt_) HangUp(now);
    if (!line_.isOpen() && returnAt_ && now >= *returnAt_) ComeBack();
    if (line_.isOpen()) output_.Pump(line_.masterFd(), now);
    if (line_.isOpen()) WatchForClients(now);
    // Counted only once the line has been read and the output pumped, as WaitUntilCaughtUp relies
    // on it. The notify lets each waiter test its condition again after every pass.
    ++passes_;
    changed_.notify_all();
    if (!events_.empty()) {
      lock.unlock();
      TellPending();
      lock.lock();
    }
  }
}

int ModuleSimulator::PollTimeoutMs(Clock::time_point now) const {
  Clock::time_point wakeAt = now + kLongestPoll;
  const auto consider = [&wakeAt](std::optional<Clock::time_point> at) {
    if (at && *at < wakeAt) wakeAt = *at;
  };
  consider(framer_.IdleDeadline());
  if (!output_.Full()) consider(output_.NextDue());  // a full line wakes us by POLLOUT
  consider(hangupAt_);
  consider(returnAt_);
  if (wakeAt <= now) return 0;
  // Rounded up: with 2.3 ms to the nearest deadline the poll gets 3 ms. Rounding down would wake
  // it too early and then spin on zero time-outs until the deadline.
  const auto wait = std::chrono::ceil<milliseconds>(wakeAt - now);
  return static_cast<int>(wait.count());
}

void ModuleSimulator::WatchForClients(Clock::time_point now) {
  lineFree_ = !line_.SlaveInUse();
  if (!lineFree_) {
    freeSince_.reset();
    return;
  }
  if (!freeSince_) freeSince_ = now;
  // Not while a program may be about to open the port again right after closing it.
  if (now - *freeSince_ < kExclusiveCheckInterval || now < nextExclusiveCheck_) return;
  nextExclusiveCheck_ = now + kExclusiveCheckInterval;
  if (line_.LiftStaleExclusive() == PseudoTerminal::StaleMark::Stuck) ReplaceLine();
}

void ModuleSimulator::ReplaceLine() {
  // The new line is opened while the old one still stands, so it gets another name, and the
  // link is turned over to it in one step.
  PseudoTerminal fresh;
  std::string error;
  // On failure line_ is left as it was, and a later check tries again if the mark is still stuck.
  if (!fresh.Open(responder_.settings().uartBaud, error) ||
      !link_.Replace(fresh.slavePath(), error)) {
    Tell("The line cannot be replaced: " + error);
    return;
  }
  line_ = std::move(fresh);
  // The queued output and the partly read command belonged to the program that went away; the next
  // one to open the port must not meet them.
  output_.Clear();
  heldRest_.clear();
  framer_.Clear();
  freeSince_.reset();
  Tell("A program left com " + std::to_string(config_.comNumber) +
       " marked for its use alone and went away; the line moved to " + line_.slavePath() + ".");
}

void ModuleSimulator::ReadLine(Clock::time_point now) {
  std::array<char, 4096> buffer{};
  size_t total = 0;
  // The limit keeps a program that writes without pause from holding up answers and deadlines. It
  // is tested before each read, so a pass can go over it by up to 4095 bytes.
  while (line_.isOpen() && total < kMaxReadPerPass) {
    const ssize_t got = read(line_.masterFd(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    total += static_cast<size_t>(got);
    std::vector<std::string> commands;
    framer_.Feed({buffer.data(), static_cast<size_t>(got)}, now, commands);
    for (const std::string& command : commands) {
      // An earlier command of the same batch may have hung up the line; the rest are then lost
      // with it.
      if (line_.isOpen()) HandleCommand(command, now);
    }
  }
}

void ModuleSimulator::HandleCommand(const std::string& command, Clock::time_point now) {
  // A UART at another rate than the PC's sees only garbage: the command is not understood.
  if (line_.SlaveBaudRate() != responder_.settings().uartBaud) {
    Record(wrongRate_, command);
    return;
  }
  Record(heard_, command);
  // The command that triggers the hang-up is recorded as heard but gets no answer.
  if (!hangupDone_ && CommandMatches(command, faults_.hangupOn)) {
    HangUp(now);
    return;
  }
  if (hangupAt_) return;  // the line is about to drop: nothing more gets through
  ++heardSinceArmed_;
  // The answer goes out at the rate the module had when the command came (AT^SBR's "OK" too).
  const LineOutput::Pace pace = BytePace();
  // The held bytes belong to an earlier answer, so they are queued ahead of this command's echo
  // and answer.
  SendHeldRest(now, pace);
  // The count already includes this command: with faultsFromCommand at 3, the first two are
  // answered plainly and the third is the first to be shaped. Booting, unlinking and the hang-ups
  // read faults_ directly and do not wait for this.
  const SimFaults& shaping = heardSinceArmed_ >= faults_.faultsFromCommand ? faults_ : kNoFaults;
  const bool booting = now - startedAt_ < milliseconds(faults_.bootMs);
  const bool refused = !booting && MatchesAny(command, shaping.refuseOn);
  const bool refusedQuoting = !booting && MatchesAny(command, shaping.refuseQuotingOn);
  // Only the last branch reaches the responder, so a command that comes during boot or is refused
  // changes no setting.
  std::string answer = booting          ? std::string(kBootingAnswer)
                       : refused        ? std::string(kRefusedAnswer)
                       : refusedQuoting ? RefusalQuoting(command)
                                        : Answered(command);
  if (!answer.empty() && MatchesAny(command, shaping.garbleOn)) answer = GarbledAnswer(command);
  if (shaping.keyUnquoted && command == "AT^GKEY") answer = Unquoted(answer);
  if (!shaping.versionText.empty()) answer = WithVersionText(answer, shaping.versionText);
  const Clock::time_point lastOut = Reply(command, answer, now, shaping, pace);
  if (!faults_.unlinkAfterAnswerTo.empty() &&
      CommandMatches(command, faults_.unlinkAfterAnswerTo)) {
    // The line stays up for the program that has it open; nothing can open it again.
    link_.Remove();
    Tell("The link of com " + std::to_string(config_.comNumber) + " was removed.");
  }
  // With hangupAfterCommands at 3, the third answer is still queued in full, and the line drops
  // hangupLingerMs after its last byte is due. Until then, further commands are recorded but not
  // answered.
  if (faults_.hangupAfterCommands > 0 && !hangupDone_ &&
      ++commandsSinceArmed_ >= faults_.hangupAfterCommands) {
    hangupAt_ = lastOut + milliseconds(faults_.hangupLingerMs);
  }
}

LineOutput::Pace ModuleSimulator::BytePace() const {
  if (!config_.uartPace) return LineOutput::Pace::zero();
  // Ten bit times a byte: a start bit, eight data bits and a stop bit.
  constexpr long long kNanosecondsPerSecond = 1'000'000'000;
  // At 115200 baud this gives 86805 ns a byte, the fraction being cut off; at 9600 it gives
  // 1041666 ns.
  return LineOutput::Pace(10 * kNanosecondsPerSecond / responder_.settings().uartBaud);
}

std::string ModuleSimulator::Answered(const std::string& command) {
  const ModuleSettings before = responder_.settings();
  std::string answer = responder_.Answer(command);
  const bool movesPlan = CommandMatches(command, "AT^SCHN") || CommandMatches(command, "AT^SBW");
  // Only the channel is put back; the new band or bandwidth stays, so the channel may lie outside
  // the plan row now in force.
  if (faults_.staleChannel && movesPlan && before.fixedMode) {
    // Firmware that does not move its channel with the band or bandwidth.
    ModuleSettings after = responder_.settings();
    after.fixedChannel = before.fixedChannel;
    responder_.SetSettings(after);
  }
  return answer;
}

ModuleSimulator::Clock::time_point ModuleSimulator::Reply(const std::string& command,
                                                          const std::string& answer,
                                                          Clock::time_point now,
                                                          const SimFaults& shaping,
                                                          LineOutput::Pace pace) {
  // Silence covers the echo and the flood as well, and leaves the flood still to come.
  if (shaping.silent) return now;
  Clock::time_point lastOut = now;
  if (shaping.echo) lastOut = output_.Send(command, now, pace);
  // Holding wins over silentOn when a command matches both. The returned time is then that of the
  // echo, or now if there is none.
  if (!answer.empty() && MatchesAny(command, shaping.holdOn)) {
    heldRest_ = Surround(answer, shaping);  // goes out with the next command, or when released
  } else if (!answer.empty() && !MatchesAny(command, shaping.silentOn)) {
    // The delay counts from the command's arrival, not from the end of the echo.
    lastOut = SendAnswer(Surround(answer, shaping),
                         now + milliseconds(shaping.answerDelayMs), shaping, pace);
  }
  if (shaping.floodBytes > 0 && !floodSent_ && CommandMatches(command, shaping.floodTrigger)) {
    lastOut = output_.SendJunk(shaping.floodBytes, lastOut);
    floodSent_ = true;
  }
  return lastOut;
}

ModuleSimulator::Clock::time_point ModuleSimulator::SendAnswer(const std::string& bytes,
                                                               Clock::time_point at,
                                                               const SimFaults& shaping,
                                                               LineOutput::Pace pace) {
  const size_t cut = SplitPoint(bytes, shaping.split);
  Clock::time_point lastOut = SendChunks(bytes.substr(0, cut), at, shaping.chunks, pace);
  const std::string rest = bytes.substr(cut);
  // EndAnswer is left to SendHeldRest here, so that a half answer is not marked as finished.
  if (!rest.empty() && shaping.splitHeld) {
    heldRest_ = rest;  // goes out when the next command comes
    return lastOut;
  }
  lastOut = SendChunks(rest, lastOut + milliseconds(shaping.splitGapMs), shaping.chunks, pace);
  output_.EndAnswer();
  return lastOut;
}

ModuleSimulator::Clock::time_point ModuleSimulator::SendChunks(const std::string& bytes,
                                                               Clock::time_point at, int chunks,
                                                               LineOutput::Pace pace) {
  Clock::time_point lastOut = at;
  for (std::string& chunk : Chunks(bytes, chunks)) {
    lastOut = output_.Send(std::move(chunk), at, pace);
    // The gap runs from the end of one chunk to the start of the next: with a 5 ms gap, a chunk
    // done at 2 ms is followed by one at 7 ms. The returned time leaves out the gap after the last
    // chunk.
    at = lastOut + milliseconds(faults_.chunkGapMs);
  }
  return lastOut;
}

void ModuleSimulator::SendHeldRest(Clock::time_point now, LineOutput::Pace pace) {
  if (heldRest_.empty()) return;
  // The exchange empties heldRest_ as it is taken, so the bytes go out once, whether they are half
  // an answer or a whole one kept by holdOn.
  SendChunks(std::exchange(heldRest_, {}), now, faults_.chunks, pace);
  output_.EndAnswer();
}

// This only queues the bytes; the worker writes them in its next pass, hence the wake. While the
// line is down nothing is sent.
void ModuleSimulator::ReleaseHeldAnswer() {
  {
    std::lock_guard lock(mutex_);
    if (line_.isOpen()) SendHeldRest(Clock::now(), BytePace());
  }
  Wake();
}

void ModuleSimulator::HangUp(Clock::time_point now) {
  line_.Close();
  link_.Remove();
  output_.Clear();
  heldRest_.clear();
  framer_.Clear();
  hangupAt_.reset();
  freeSince_.reset();
  // Bars both kinds of hang-up from striking again until SetFaults clears it.
  hangupDone_ = true;
  ++hangups_;
  std::string message = "Line on com " + std::to_string(config_.comNumber) + " hung up";
  // A negative value sets no return time, so the line stays down. Zero brings it back within the
  // same pass, since Run looks at returnAt_ after the hang-up with the same time.
  if (faults_.returnAfterMs >= 0) {
    returnAt_ = now + milliseconds(faults_.returnAfterMs);
    message += "; back in " + std::to_string(faults_.returnAfterMs) + " ms";
  }
  Tell(message + ".");
}

void ModuleSimulator::ComeBack() {
  // Cleared before the attempt, so a failure is told once and not tried again on every pass.
  returnAt_.reset();
  std::string error;
  if (!line_.Open(responder_.settings().uartBaud, error) ||
      !link_.Create(line_.slavePath(), error)) {
    line_.Close();
    Tell("The line cannot come back: " + error);
    return;
  }
  responder_.Restart();  // the module was powered through the adapter: it starts afresh
  Tell("Line back on com " + std::to_string(config_.comNumber) + " (" + line_.slavePath() + ").");
}

void ModuleSimulator::Record(std::vector<std::string>& list, const std::string& command) {
  list.push_back(command);
  if (list.size() > kCommandHistory) {
    list.erase(list.begin(), list.begin() + static_cast<long>(list.size() - kCommandHistory));
  }
}

// Needs mutex_ held when the worker is running; the message waits in events_ until TellPending
// hands it out.
void ModuleSimulator::Tell(std::string message) { events_.push_back(std::move(message)); }

void ModuleSimulator::TellPending() {
  std::vector<std::string> events;
  {
    std::lock_guard lock(mutex_);
    // The swap hands out each event once and lets the callback run without the lock, so it may
    // call the accessors. Without a callback the events are dropped.
    events.swap(events_);
  }
  if (!config_.onEvent) return;
  for (const std::string& event : events) config_.onEvent(event);
}

void ModuleSimulator::Wake() {
  if (wakeWrite_ >= 0) {
    const char byte = 1;
    // A failed write on a full pipe does no harm: the bytes already in it will wake the worker.
    [[maybe_unused]] const ssize_t ignored = write(wakeWrite_, &byte, 1);
  }
}

std::string ModuleSimulator::lastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

std::string ModuleSimulator::slavePath() const {
  std::lock_guard lock(mutex_);
  return line_.slavePath();
}

ModuleSettings ModuleSimulator::settings() const {
  std::lock_guard lock(mutex_);
  return responder_.settings();
}

// The values are taken unchecked. After a change of uartBaud, commands count as sent at the wrong
// rate until the program changes its own rate to match.
void ModuleSimulator::SetSettings(const ModuleSettings& settings) {
  std::lock_guard lock(mutex_);
  responder_.SetSettings(settings);
}

bool ModuleSimulator::configMode() const {
  std::lock_guard lock(mutex_);
  return responder_.configMode();
}

std::chrono::nanoseconds ModuleSimulator::byteTime() const {
  std::lock_guard lock(mutex_);
  return BytePace();
}

SimFaults ModuleSimulator::faults() const {
  std::lock_guard lock(mutex_);
  return faults_;
}

void ModuleSimulator::SetFaults(const SimFaults& faults) {
  {
    std::lock_guard lock(mutex_);
    faults_ = faults;
    floodSent_ = false;
    hangupDone_ = false;
    commandsSinceArmed_ = 0;
    heardSinceArmed_ = 0;
    // Cancels a hang-up that was pending under the old faults. A line already down keeps its
    // return time, and a held answer stays held.
    hangupAt_.reset();
  }
  Wake();
}

std::vector<std::string> ModuleSimulator::commandsReceived() const {
  std::lock_guard lock(mutex_);
  return heard_;
}

std::vector<std::string> ModuleSimulator::commandsAtWrongRate() const {
  std::lock_guard lock(mutex_);
  return wrongRate_;
}

void ModuleSimulator::ClearCommands() {
  std::lock_guard lock(mutex_);
  heard_.clear();
  wrongRate_.clear();
}

bool ModuleSimulator::lineUp() const {
  std::lock_guard lock(mutex_);
  return line_.isOpen();
}

int ModuleSimulator::hangups() const {
  std::lock_guard lock(mutex_);
  return hangups_;
}

bool ModuleSimulator::WaitForCommands(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The list is capped at kCommandHistory, so a count above 10000 can only time out.
  return changed_.wait_for(lock, timeout, [&] { return heard_.size() >= count; });
}

size_t ModuleSimulator::answersWritten() const {
  std::lock_guard lock(mutex_);
  return output_.answersWritten();
}

// The count is never reset, so to await the next answer, read answersWritten() before sending and
// wait for that number plus one.
bool ModuleSimulator::WaitForAnswersWritten(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return output_.answersWritten() >= count; });
}

bool ModuleSimulator::WaitForLine(bool up, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return line_.isOpen() == up; });
}

bool ModuleSimulator::WaitForOutputSettled(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    return !output_.NextDue() || output_.Full();
  });
}

bool ModuleSimulator::WaitUntilCaughtUp(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The pass under way at the call may have read the line before the last bytes came.
  const std::uint64_t start = passes_;
  return changed_.wait_for(lock, timeout, [&] {
    // If passes_ is 41 at the call, pass 42 may have read the line already, but pass 43 starts
    // afterwards, so 43 is awaited. A stopped simulator makes no more passes, and running_ keeps
    // the wait from lasting until the time-out.
    return (passes_ >= start + 2 || !running_) && !framer_.IdleDeadline();
  });
}

}  // namespace tolvane
