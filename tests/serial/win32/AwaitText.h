#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "serial/SerialPort.h"

namespace tolvane::test {

// Polls `port` until what has arrived contains `until`, or `limit` has passed; returns all
// that arrived.
std::string AwaitText(SerialPort& port, std::string_view until, std::chrono::milliseconds limit);

}  // namespace tolvane::test
