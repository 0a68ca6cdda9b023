#include "cli/session/ModuleDetect.h"

#include <algorithm>

#include "cli/platform/StopSignals.h"
#include "cli/session/LinkSession.h"
#include "model/ControlIds.h"

namespace tolvane::cli {

DetectResult DetectOnPort(const PortLocations& where, const PortId& port, TraceLog& trace, int pollsPerRate,
                          const std::function<void(int baud)>& onRate, std::span<const int> rates) {
  DetectResult result;
  for (const int baud : rates) {
    if (StopRequested()) break;
    if (onRate) onRate(baud);
    LinkSession session(where, trace);
    const OpenResult opened = session.Open(port, baud);
    if (opened.status == OpenStatus::OpenFailed) {
      result.outcome = DetectOutcome::OpenFailed;
      result.openFailure = opened;
      return result;
    }
    if (opened.status == OpenStatus::ConfigFailed) continue;  // the adapter cannot make this rate
    // The Get power button: the engine sends "+++" and judges the answer as for any request.
    const RunResult run =
        session.Run([&] { session.requests().OnClick(IDC_GET_POWER); }, pollsPerRate);
    const std::optional<RequestRecord> handshake = run.Record(RX_AWAIT_CONFIG);
    if (handshake && handshake->outcome == RequestOutcome::Booting) {
      result.outcome = DetectOutcome::Booting;
      result.baud = baud;
      return result;
    }
    // Found only when the power read was answered too (whatever it said): an answer to "+++"
    // sent at the rate tried before, arriving late, must not pass for one at this rate.
    const std::optional<RequestRecord> power = run.Record(RX_GET_POWER);
    const bool confirmed = !handshake && power && power->outcome != RequestOutcome::Silent;
    const bool unanswered = !handshake && !power && !run.stopped && !run.lost;
    if (unanswered && session.AwaitLateConfirmation(pollsPerRate) && result.lateAt == 0) {
      result.lateAt = baud;
    }
    session.Close();
    if (confirmed) {
      result.outcome = DetectOutcome::Found;
      result.baud = baud;
      return result;
    }
  }
  return result;
}

std::string LateAnswerHint(const DetectResult& result, int pollsPerRate) {
  if (result.lateAt == 0) return {};
  const int longer = std::min(2 * pollsPerRate + 1, kMaxDetectPollsPerRate);
  return "a module confirmed at " + std::to_string(result.lateAt) +
         " baud, but only after the wait: give it longer with --polls-per-rate " +
         std::to_string(longer);
}

}  // namespace tolvane::cli
