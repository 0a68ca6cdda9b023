#include "cli/ModuleDetect.h"

#include <mutex>

#include "cli/DialogButtons.h"
#include "cli/LinkSession.h"
#include "model/ParamTables.h"
#include "protocol/LogLines.h"

namespace tolvane::cli {

DetectResult DetectOnPort(const PortLocations& where, int com, TraceLog& trace, int pollsPerRate,
                          const std::function<void(int baud)>& onRate) {
  DetectResult result;
  for (const int baud : kBaudRates) {
    if (onRate) onRate(baud);
    LinkSession session(where, trace);
    const OpenStatus opened = session.Open(com, baud);
    if (opened == OpenStatus::OpenFailed) {
      result.outcome = DetectOutcome::OpenFailed;
      return result;
    }
    if (opened == OpenStatus::ConfigFailed) continue;  // the adapter cannot make this rate
    // The Get power button: the engine sends "+++" and judges the answer as for any request.
    DialogButtons buttons(session.context(), session.dialog());
    session.Run([&] { buttons.GetPower(); }, pollsPerRate);
    RxState state = RX_IDLE;
    {
      std::lock_guard hold(session.context().mutex);
      state = session.context().rxState;
    }
    const std::string& handshake = session.Step(RX_AWAIT_CONFIG).log;
    if (handshake.find(log_lines::kBooting) != std::string::npos) {
      result = {DetectOutcome::Booting, baud, {}};
      return result;
    }
    // Confirmed: the engine went on to the power read (and may have finished it).
    const bool confirmed = state != RX_AWAIT_CONFIG && handshake.empty();
    session.Close();
    if (confirmed) {
      result = {DetectOutcome::Found, baud, {}};
      return result;
    }
  }
  return result;
}

}  // namespace tolvane::cli
