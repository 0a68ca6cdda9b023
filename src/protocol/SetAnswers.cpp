/*
 * Judges the module's answers to the set commands: the text becomes an outcome, EndRequest closes
 * the request with it, and a matching line is logged. Acknowledged band and bandwidth values are
 * then copied into the fields in force, and a unit without working modes gets those controls
 * locked. Context fields are used under the mutex here, while logging and dialog work come after
 * the hold has ended.
 */
#include <string_view>

#include "model/ContextLock.h"
#include "model/ParamTables.h"
#include "model/TextParse.h"
#include "protocol/LinkEngine.h"
#include "protocol/LogLines.h"
#include "protocol/Request.h"
#include "protocol/WorkModeControls.h"

namespace tolvane {

namespace {
constexpr std::string_view kTokenOk = "OK";

// "OK" anywhere in the read is success; any other answer refuses the value.
RequestOutcome SetOutcome(std::string_view text) {
  return Contains(text, kTokenOk) ? RequestOutcome::Done : RequestOutcome::Refused;
}

}  // namespace

void LinkEngine::OnPlainSetAnswer(const Request& request, std::string_view text) {
  const RequestOutcome outcome = SetOutcome(text);
  EndRequest(request, outcome);
  Log(outcome == RequestOutcome::Done ? request.done : request.failed);
}

void LinkEngine::OnSetBandAnswer(const Request& request, std::string_view text) {
  const RequestOutcome outcome = SetOutcome(text);
  EndRequest(request, outcome);
  if (outcome != RequestOutcome::Done) {
    Log(request.failed);
    return;
  }
  bool fixedMode = false;
  {
    ContextLock hold(ctx_.mutex);
    // Reached only after an acknowledgement, so a refused set leaves the old band in force.
    ctx_.band = ctx_.reqBand;
    fixedMode = ctx_.fixedMode;
  }
  Log(request.done);
  // The fixed list must offer the new band's channels.
  if (fixedMode) BuildFixedFreqList(ctx_, dialog_);
}

void LinkEngine::OnSetBandwidthAnswer(const Request& request, std::string_view text) {
  const RequestOutcome outcome = SetOutcome(text);
  EndRequest(request, outcome);
  if (outcome != RequestOutcome::Done) {
    Log(request.failed);
    return;
  }
  Log(request.done);
  bool fixedMode = false;
  {
    ContextLock hold(ctx_.mutex);
    // The request keeps a list index but the value in force is in MHz, so it is converted here.
    ctx_.bandwidthMHz = BandwidthMHzForIndex(ctx_.reqBandwidthIndex);
    // Copied out under the mutex, because the list is rebuilt after the hold ends.
    fixedMode = ctx_.fixedMode;
  }
  if (fixedMode) BuildFixedFreqList(ctx_, dialog_);
}

// A unit that has no working modes says so before any "OK".
void LinkEngine::OnSetWorkModeAnswer(const Request& request, std::string_view text) {
  const bool notAirUnit = Contains(text, kTokenNotAirUnit);
  // The not-an-air-unit token wins when both are present, so a single reason is logged.
  const bool unsupported = !notAirUnit && Contains(text, kTokenUnsupported);
  // The two tokens are weighed before SetOutcome, which would take an "OK" later in the same text
  // for success.
  const RequestOutcome outcome =
      notAirUnit || unsupported ? RequestOutcome::Refused : SetOutcome(text);
  EndRequest(request, outcome);
  if (notAirUnit || unsupported) {
    Log(notAirUnit ? log_lines::kSetWorkModeNotAirUnit : log_lines::kSetWorkModeUnsupported);
    LockOutWorkModeControls(dialog_);
  } else {
    Log(outcome == RequestOutcome::Done ? request.done : request.failed);
  }
}

}  // namespace tolvane
