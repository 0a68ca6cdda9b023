#include "cli/ModuleDetect.h"

#include "cli/LinkSession.h"
#include "model/ControlIds.h"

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
    const std::optional<RequestRecord> handshake = session.Record(RX_AWAIT_CONFIG);
    if (handshake && handshake->outcome == RequestOutcome::Booting) {
      result = {DetectOutcome::Booting, baud};
      return result;
    }
    // Found only when the power read was answered too (whatever it said): an answer to "+++"
    // sent at the rate tried before, arriving late, must not pass for one at this rate.
    const std::optional<RequestRecord> power = session.Record(RX_GET_POWER);
    const bool confirmed = !handshake && power && power->outcome != RequestOutcome::Silent;
    session.Close();
    if (confirmed) {
      result = {DetectOutcome::Found, baud};
      return result;
    }
  }
  return result;
}

}  // namespace tolvane::cli
