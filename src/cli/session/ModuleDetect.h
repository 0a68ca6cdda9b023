#pragma once

#include <functional>
#include <span>
#include <string>

#include "model/ParamTables.h"
#include "serial/SerialPort.h"
#include "cli/words/PortId.h"

namespace tolvane::cli {

class TraceLog;

// Polls to wait for the answer to "+++" at each rate. A module answers within a poll period or
// two; three periods keep a scan of all eight rates of one port under 3 s. The dialog itself
// waits 16 periods before it calls a module silent.
inline constexpr int kDetectPollsPerRate = 3;
inline constexpr int kMaxDetectPollsPerRate = 16;

enum class DetectOutcome {
  Found,       // the module confirmed configuration mode
  Booting,     // it answered that it is still starting
  NotFound,    // no rate brought a confirmation
  OpenFailed,  // the port cannot be opened
};

struct DetectResult {
  DetectOutcome outcome = DetectOutcome::NotFound;
  int baud = 0;            // the rate that answered
  OpenResult openFailure;  // why the port did not open
  int lateAt = 0;          // a rate at which the module confirmed, but only after the wait
};

// Tries `rates` (the eight, unless given) on `port` in list order: at each, opens the port as
// the dialog does, presses Get power (which sends "+++") and waits `pollsPerRate` polls for the
// module to confirm. On a confirmation it lets the power read finish, which proves the module hears
// this rate, and closes the port, sending "ATE" so the module leaves configuration mode again.
// Without one it watches the line as long again: a module that confirms late is let out of
// configuration mode at that rate before the next is tried (and the result says where).
// `onRate` is told each rate before it is tried.
DetectResult DetectOnPort(const PortLocations& where, const PortId& port, TraceLog& trace, int pollsPerRate,
                          const std::function<void(int baud)>& onRate,
                          std::span<const int> rates = kBaudRates);

// For a port where nothing was found: what a late confirmation at `result.lateAt` suggests
// ("a module confirmed at 9600 baud, but only after the wait: give it longer with
// --polls-per-rate 7"); empty when there was none.
std::string LateAnswerHint(const DetectResult& result, int pollsPerRate);

}  // namespace tolvane::cli
