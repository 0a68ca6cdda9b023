#include "cli/ModuleDetect.h"

#include "cli/LinkSession.h"
#include "model/ControlIds.h"
#include "protocol/LogLines.h"

namespace tolvane::cli {

DetectResult DetectOnPort(const PortLocations& where, int com, TraceLog& trace, int pollsPerRate,
                          const std::function<void(int baud)>& onRate, std::span<const int> rates) {
  DetectResult result;
  for (const int baud : rates) {
    if (onRate) onRate(baud);
    LinkSession session(where, trace);
    const OpenStatus opened = session.Open(com, baud);
    if (opened == OpenStatus::OpenFailed) {
      result.outcome = DetectOutcome::OpenFailed;
      return result;
    }
    if (opened == OpenStatus::ConfigFailed) continue;  // the adapter cannot make this rate
    // The Get power button: the engine sends "+++" and judges the answer as for any request.
    session.Run([&] { session.requests().OnClick(IDC_GET_POWER); }, pollsPerRate);
    const std::string& handshake = session.Step(RX_AWAIT_CONFIG).log;
    if (handshake.find(log_lines::kBooting) != std::string::npos) {
      result = {DetectOutcome::Booting, baud};
      return result;
    }
    // Found only when the power read was answered too: an answer to "+++" sent at the rate
    // tried before, arriving late, must not pass for one at this rate.
    const bool confirmed = handshake.empty() && !session.Step(RX_GET_POWER).received.empty();
    session.Close();
    if (confirmed) {
      result = {DetectOutcome::Found, baud};
      return result;
    }
  }
  return result;
}

}  // namespace tolvane::cli
