#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Misbehaviour the simulated module shows on demand. Answer faults change only the bytes that
// go back on the line: the command itself still takes effect (a set is applied even when its
// answer is lost or garbled), except while booting, on a refused command and on the command
// that hangs the line up. A stale channel is firmware that behaves otherwise.
namespace tolvane {

// Where extra bytes go relative to an answer.
enum class Around { None, Before, After, Both };

// Where the split fault cuts an answer in two.
enum class Cut { None, Middle, AfterFirstLine };

struct SimFaults {
  int answerDelayMs = 0;               // every answer waits this long after its command
  bool silent = false;                 // nothing at all goes back, not even an echo
  std::vector<std::string> silentOn{}; // commands that get no answer (see CommandMatches)
  // Commands whose answer waits until the next command comes or ModuleSimulator's
  // ReleaseHeldAnswer is called: a test can then act while the answer is surely awaited.
  std::vector<std::string> holdOn{};
  int bootMs = 0;                      // "Booting" to every command for this long after start
  Cut split = Cut::None;               // each answer in two writes...
  int splitGapMs = 250;                // ...the second this long after the first has gone out,
  bool splitHeld = false;              // ...or held back until the next command arrives
  int chunks = 0;                      // 2 or more: each answer (each half) in this many writes...
  int chunkGapMs = 30;                 // ...this far apart, as firmware that writes in chunks
  bool echo = false;                   // each command is sent back before its answer
  Around junk = Around::None;          // bytes that form no token, around each answer
  Around nul = Around::None;           // NUL bytes around each answer
  size_t floodBytes = 0;               // junk sent once, after the answer to floodTrigger
  std::string floodTrigger = "+++";
  std::vector<std::string> garbleOn{}; // commands whose answer carries none of the tokens
  std::vector<std::string> refuseOn{}; // commands answered "ERROR" and not carried out
  std::vector<std::string> refuseQuotingOn{};  // ...answered with an error quoting their value
  bool keyUnquoted = false;            // the key answer carries the code without its quotes
  bool staleChannel = false;           // a band or bandwidth change leaves a fixed channel be
  std::string versionText{};           // any bytes in place of the version; empty: the model's
  int hangupAfterCommands = 0;         // 0: never; else the line drops after this many answers
  int hangupLingerMs = 300;            // ...this long after the last answer is written
  std::string hangupOn{};              // the line drops when this command arrives, unanswered
  int returnAfterMs = -1;              // < 0: a dropped line stays down; else it comes back
  std::string unlinkAfterAnswerTo{};   // the port's link goes once this one is answered
  // The answer faults (all above but the boot time) shape the answers from this command on,
  // counted from when the faults were set; the commands before it are answered plainly.
  int faultsFromCommand = 1;
};

// A fault names a command either exactly ("AT^SFIX=0,0") or by its name before "="
// ("AT^SFIX" matches "AT^SFIX=1,8160").
bool CommandMatches(std::string_view command, std::string_view pattern);
bool MatchesAny(std::string_view command, const std::vector<std::string>& patterns);

}  // namespace tolvane
