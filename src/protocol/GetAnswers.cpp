#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>

#include "model/ControlIds.h"
#include "model/ParamTables.h"
#include "model/TextParse.h"
#include "protocol/AnswerText.h"
#include "protocol/LinkEngine.h"
#include "protocol/LogLines.h"
#include "protocol/WorkModeControls.h"

namespace tolvane {

namespace {

// The code field never takes more than this from one answer.
constexpr size_t kMaxCodeText = 128;
constexpr std::string_view kCodeUnreadable = "Invalid";

// The compact model reports "UART1" and its rate a fixed distance after the token's first
// character. An answer that ends before that point carries no rate.
int CompactUartBaudIndex(std::string_view text) {
  const size_t token = text.find(kCompactUartToken);
  if (token == std::string_view::npos) return -1;
  const size_t valueAt = token + static_cast<size_t>(kCompactUartValueOffset);
  if (valueAt > text.size()) return -1;
  return IndexOf(kBaudRates, ParseDecimal(text.substr(valueAt)));
}

}  // namespace

void LinkEngine::OnGetAnswer(RxState state, std::string_view text) {
  switch (state) {
    case RX_GET_VERSION:
      OnVersionAnswer(text);
      return;
    case RX_GET_POWER:
      OnPowerAnswer(text);
      return;
    case RX_GET_BAND:
      OnBandAnswer(text);
      return;
    case RX_GET_UART_BAUD:
      OnUartBaudAnswer(text);
      return;
    case RX_GET_KEY:
      OnKeyAnswer(text);
      return;
    case RX_GET_BANDWIDTH:
      OnBandwidthAnswer(text);
      return;
    case RX_GET_HOPPING:
      OnHoppingAnswer(text);
      return;
    case RX_GET_WORK_MODE:
      OnWorkModeAnswer(text);
      return;
    default:
      return;
  }
}

void LinkEngine::OnVersionAnswer(std::string_view text) {
  // Every answer counts as a version; only the compact model's tag matters.
  Log(std::string(log_lines::kGetVersionDone) + "\r\n");
  const bool compact = Contains(text, kCompactModelTag);
  {
    std::lock_guard hold(ctx_.mutex);
    ctx_.compactModel = compact;
  }
  // The compact model's band cannot be changed.
  dialog_.EnableWindow(IDC_SET_BAND, !compact);
  dialog_.EnableWindow(IDC_BAND, !compact);
  FinishReadStep(RX_GET_VERSION, StepEnd::Idle, true);
}

void LinkEngine::OnPowerAnswer(std::string_view text) {
  const int index = FirstTokenIndex(text, kPowerTokens);
  if (index >= 0) {
    dialog_.SetCurSel(IDC_POWER, index);
    chainOk_ = true;
    Log(log_lines::kGetPowerDone);
  } else {
    Log(log_lines::kGetPowerFailed);
  }
  FinishReadStep(RX_GET_POWER, StepEnd::Idle, chainOk_);
}

void LinkEngine::OnBandAnswer(std::string_view text) {
  const int index = FirstTokenIndex(text, kBandTokens);
  {
    std::lock_guard hold(ctx_.mutex);
    ctx_.band = index + 1;  // 0 when no band token was found
  }
  if (index < 0) {
    Log(log_lines::kGetBandFailed);
    FinishReadStep(RX_GET_BAND, StepEnd::Wait, chainOk_);
    return;
  }
  dialog_.SetCurSel(IDC_BAND, index);
  chainOk_ = true;
  Log(log_lines::kGetBandDone);
  FinishReadStep(RX_GET_BAND, StepEnd::Idle, chainOk_);
}

void LinkEngine::OnUartBaudAnswer(std::string_view text) {
  bool compact = false;
  {
    std::lock_guard hold(ctx_.mutex);
    compact = ctx_.compactModel;
  }
  const int index = compact ? CompactUartBaudIndex(text) : FirstTokenIndex(text, kBaudTexts);
  if (index < 0) {
    Log(log_lines::kGetUartBaudFailed);
    FinishReadStep(RX_GET_UART_BAUD, StepEnd::Wait, chainOk_);
    return;
  }
  dialog_.SetCurSel(IDC_UART_BAUD, index);
  chainOk_ = true;
  Log(log_lines::kGetUartBaudDone);
  FinishReadStep(RX_GET_UART_BAUD, StepEnd::Idle, chainOk_);
}

void LinkEngine::OnKeyAnswer(std::string_view text) {
  bool compact = false;
  {
    std::lock_guard hold(ctx_.mutex);
    compact = ctx_.compactModel;
  }
  if (Contains(text, EncryptionOffCode(compact))) {
    dialog_.SetCheck(IDC_ENC_DISABLE, true);
    dialog_.SetCheck(IDC_ENC_ENABLE, false);
    dialog_.EnableWindow(IDC_CODE, false);
    chainOk_ = true;
    Log(log_lines::kGetKeyStateDone);
    FinishReadStep(RX_GET_KEY, StepEnd::Idle, chainOk_);
    return;
  }
  dialog_.SetCheck(IDC_ENC_DISABLE, false);
  dialog_.SetCheck(IDC_ENC_ENABLE, true);
  dialog_.EnableWindow(IDC_CODE, true);
  const size_t open = text.find('"');
  if (open == std::string_view::npos) {
    Log(log_lines::kGetKeyCodeFailed);
    FinishReadStep(RX_GET_KEY, StepEnd::Wait, chainOk_);
    return;
  }
  const size_t close = text.find('"', open + 1);
  const bool quoted = close != std::string_view::npos;
  const std::string_view code =
      quoted ? text.substr(open + 1, std::min(close - open - 1, kMaxCodeText)) : kCodeUnreadable;
  {
    std::lock_guard hold(ctx_.mutex);
    ctx_.codeText.assign(code);
  }
  if (quoted) chainOk_ = true;
  Log(log_lines::kGetKeyCodeDone);
  FinishReadStep(RX_GET_KEY, quoted ? StepEnd::Idle : StepEnd::Wait, chainOk_);
}

void LinkEngine::OnBandwidthAnswer(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    // Nothing learnt: the list shows no selection and the known bandwidth stays.
    dialog_.SetCurSel(IDC_BANDWIDTH, kNoBandwidthIndex);
    Log(log_lines::kGetBandwidthFailed);
  } else {
    const BandwidthCode code = BandwidthFromWireCode(ParseDecimal(text.substr(comma + 1)));
    {
      std::lock_guard hold(ctx_.mutex);
      ctx_.bandwidthMHz = code.mhz;
    }
    dialog_.SetCurSel(IDC_BANDWIDTH, code.listIndex);
    Log(log_lines::kGetBandwidthDone);
  }
  chainOk_ = true;
  FinishReadStep(RX_GET_BANDWIDTH, StepEnd::Idle, true);
}

void LinkEngine::OnWorkModeAnswer(std::string_view text) {
  if (Contains(text, kTokenNotAirUnit)) {
    Log(log_lines::kGetWorkModeNotAirUnit);
    LockOutWorkModeControls(dialog_);
  } else if (Contains(text, kTokenUnsupported)) {
    Log(log_lines::kGetWorkModeUnsupported);
    LockOutWorkModeControls(dialog_);
  } else {
    EnableWorkModeControls(dialog_);
    if (Contains(text, kTokenMaster)) {
      dialog_.SetCheck(IDC_P2P, true);
      dialog_.SetCheck(IDC_REPEATER, false);
      dialog_.EnableWindow(IDC_MODE, false);  // its selection stays
      Log(log_lines::kGetWorkModeDone);
    } else if (Contains(text, kTokenSlave) || Contains(text, kTokenRepeater)) {
      // Repeater mode; "Slave" is its "Tx" sub-mode and is tested first.
      dialog_.SetCheck(IDC_P2P, false);
      dialog_.SetCheck(IDC_REPEATER, true);
      dialog_.EnableWindow(IDC_MODE, true);
      dialog_.SetCurSel(IDC_MODE, Contains(text, kTokenSlave) ? 0 : 1);
      Log(log_lines::kGetWorkModeDone);
    } else {
      Log(log_lines::kGetWorkModeFailed);
    }
  }
  chainOk_ = true;
  FinishReadStep(RX_GET_WORK_MODE, StepEnd::Idle, true);
}

}  // namespace tolvane
