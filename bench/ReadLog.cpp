/*
 * Builds log text by cycling through a fixed table of nine lines, most of them looked up in the
 * request table by receive state.
 */
#include "ReadLog.h"

#include <array>

#include "protocol/LogLines.h"
#include "protocol/RequestTable.h"

namespace tolvane::bench {
namespace {

// A request must be waiting in `state`, since the result is dereferenced at once.
std::string_view DoneLine(RxState state) {
  return RequestWaitingIn(state)->done;
}

// The lines one Read of a standard module logs, in order.
const std::array<std::string_view, 9> kReadLines{
    "\r\nTLV-A200 V2.3.7\r\n\r\n", DoneLine(RX_GET_VERSION),   DoneLine(RX_GET_POWER),
    DoneLine(RX_GET_BAND),         DoneLine(RX_GET_UART_BAUD), log_lines::kGetKeyStateDone,
    DoneLine(RX_GET_BANDWIDTH),    log_lines::kGetHoppingDone, DoneLine(RX_GET_WORK_MODE)};

}  // namespace

std::string_view ReadLogLine(size_t index) {
  return kReadLines[index % kReadLines.size()];
}

std::string ReadLogOf(size_t bytes) {
  std::string log;
  log.reserve(bytes + 64);
  // The last line may carry the log past `bytes`, hence the spare room reserved.
  for (size_t i = 0; log.size() < bytes; ++i) log.append(ReadLogLine(i));
  return log;
}

}  // namespace tolvane::bench
