#include <array>
#include <mutex>
#include <string_view>

#include "model/ParamTables.h"
#include "model/TextParse.h"
#include "protocol/LinkEngine.h"
#include "protocol/LogLines.h"
#include "protocol/WorkModeControls.h"

namespace tolvane {

namespace {

constexpr std::string_view kTokenOk = "OK";

// Set answers that only report: "OK" anywhere in the read is success.
struct PlainSetLines {
  RxState state;
  std::string_view done;
  std::string_view failed;
};

constexpr std::array<PlainSetLines, 4> kPlainSetLines{{
    {RX_SET_POWER, log_lines::kSetPowerDone, log_lines::kSetPowerFailed},
    {RX_SET_UART_BAUD, log_lines::kSetUartBaudDone, log_lines::kSetUartBaudFailed},
    {RX_SET_KEY, log_lines::kSetKeyDone, log_lines::kSetKeyFailed},
    {RX_SET_HOPPING, log_lines::kSetHoppingDone, log_lines::kSetHoppingFailed},
}};

}  // namespace

void LinkEngine::OnSetAnswer(RxState state, std::string_view text) {
  // Every set answer ends its request, whatever it says.
  EndRequest();
  const bool ok = Contains(text, kTokenOk);
  switch (state) {
    case RX_SET_BAND:
      OnSetBandAnswer(ok);
      return;
    case RX_SET_BANDWIDTH:
      OnSetBandwidthAnswer(ok);
      return;
    case RX_SET_WORK_MODE:
      OnSetWorkModeAnswer(text);
      return;
    default:
      break;
  }
  for (const PlainSetLines& lines : kPlainSetLines) {
    if (lines.state == state) Log(ok ? lines.done : lines.failed);
  }
}

void LinkEngine::OnSetBandAnswer(bool ok) {
  if (!ok) {
    Log(log_lines::kSetBandFailed);
    return;
  }
  bool fixedMode = false;
  {
    std::lock_guard hold(ctx_.mutex);
    ctx_.band = ctx_.reqBand;
    fixedMode = ctx_.fixedMode;
  }
  Log(log_lines::kSetBandDone);
  // The fixed list must offer the new band's channels.
  if (fixedMode) BuildFixedFreqList(ctx_, dialog_);
}

void LinkEngine::OnSetBandwidthAnswer(bool ok) {
  if (!ok) {
    Log(log_lines::kSetBandwidthFailed);
    return;
  }
  Log(log_lines::kSetBandwidthDone);
  bool fixedMode = false;
  {
    std::lock_guard hold(ctx_.mutex);
    ctx_.bandwidthMHz = BandwidthMHzForIndex(ctx_.reqBandwidthIndex);
    fixedMode = ctx_.fixedMode;
  }
  if (fixedMode) BuildFixedFreqList(ctx_, dialog_);
}

void LinkEngine::OnSetWorkModeAnswer(std::string_view text) {
  if (Contains(text, kTokenNotAirUnit)) {
    Log(log_lines::kSetWorkModeNotAirUnit);
    LockOutWorkModeControls(dialog_);
  } else if (Contains(text, kTokenUnsupported)) {
    Log(log_lines::kSetWorkModeUnsupported);
    LockOutWorkModeControls(dialog_);
  } else {
    Log(Contains(text, kTokenOk) ? log_lines::kSetWorkModeDone : log_lines::kSetWorkModeFailed);
  }
}

}  // namespace tolvane
