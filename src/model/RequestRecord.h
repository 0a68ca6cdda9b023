#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/LinkStates.h"

namespace tolvane {

// How a request ended.
enum class RequestOutcome {
  Done,     // the module answered with the value, or acknowledged the set
  Failed,   // it answered, but the answer carries no value this program understands
  Refused,  // it answered that it will not: a set without "OK", a unit without working modes
  Silent,   // no answer within the silence time
  Booting,  // it answered "+++" that it is still starting
};

// One finished request, as data: which request, how it ended and what it learnt. The log
// lines say the same for people; front ends that decide something read these instead.
struct RequestRecord {
  std::uint64_t serial = 0;  // 1 for the first record of a context, then one more each time
  PendingOp op = OP_NONE;    // the request table's row (OP_READ_ALL: the version read)
  // The state it ended in: the row's answer state, or RX_AWAIT_CONFIG when the module never
  // entered configuration mode for it (op is then the pending request).
  RxState state = RX_IDLE;
  RequestOutcome outcome = RequestOutcome::Failed;
  // For Done, the value read or put in force, in the model's terms (empty otherwise):
  //   version     the answer's first line
  //   power       1 to 3 (Low to High)
  //   band        1 to 3 (800 MHz, 1.4 GHz, 2.4 GHz)
  //   bandwidth   in MHz: 3, 5, 10 or 20; 0 for a code that is none of them
  //   uart rate   in baud
  //   key         the code, or kKeyOffValue
  //   hopping     kHoppingValue, or the fixed channel in units of 100 kHz
  //   work mode   1 point to point, 2 repeater "Tx", 3 repeater
  std::string value;
  // What went out for it: its command ("+++" when the module never entered configuration
  // mode for it), the answer it was judged on (the last read's text; empty after silence) and
  // the lines the engine logged as it ended.
  std::string sent{};
  std::string answer{};
  std::string logged{};
};

inline constexpr std::string_view kKeyOffValue = "off";
inline constexpr std::string_view kHoppingValue = "hopping";

}  // namespace tolvane
