#include "dialog/ParamRequests.h"

#include <string>

#include "dialog/Bindings.h"
#include "dialog/DialogTexts.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "model/ParamTables.h"
#include "protocol/DialogOps.h"
#include "protocol/LinkEngine.h"

namespace tolvane {
namespace {

using namespace texts;

bool IsValidIndex(int index, size_t count) {
  return index >= 0 && static_cast<size_t>(index) < count;
}

}  // namespace

ParamRequests::ParamRequests(LinkContext& ctx, DialogOps& dialog, Bindings& bindings)
    : ctx_(ctx), dialog_(dialog), bindings_(bindings) {}

void ParamRequests::OnRead() {
  {
    ContextLock hold(ctx_.mutex);
    ctx_.readAll = true;
  }
  StartRequest(ctx_, OP_READ_ALL);
}

void ParamRequests::OnSetPower() {
  const int index = dialog_.GetCurSel(IDC_POWER);
  if (index < 0) {
    dialog_.Warn(kInvalidPowerLevel, kPowerLevelConfig);
    return;
  }
  {
    ContextLock hold(ctx_.mutex);
    ctx_.reqPower = index + 1;
  }
  StartRequest(ctx_, OP_SET_POWER);
}

void ParamRequests::OnGetPower() {
  StartRequest(ctx_, OP_GET_POWER);
}

void ParamRequests::OnSetBand() {
  if (ctx_.IsCompactModel()) {
    // The refusal line is logged with one more line break of its own.
    ctx_.AppendLog(std::string(kUnsupportedOnCompactLine) + "\r\n");
    return;
  }
  const int index = dialog_.GetCurSel(IDC_BAND);
  if (index < 0) {
    dialog_.Warn(kInvalidFrequency, kFrequencyConfig);
    return;
  }
  {
    ContextLock hold(ctx_.mutex);
    ctx_.reqBand = index + 1;
  }
  StartRequest(ctx_, OP_SET_BAND);
}

void ParamRequests::OnGetBand() {
  {
    ContextLock hold(ctx_.mutex);
    ctx_.band = 0;
  }
  StartRequest(ctx_, OP_GET_BAND);
}

void ParamRequests::OnSetUartBaud() {
  const int index = dialog_.GetCurSel(IDC_UART_BAUD);
  if (!IsValidIndex(index, kBaudRates.size())) {
    dialog_.Warn(kInvalidBaudrate, kBaudrateConfig);
    return;
  }
  {
    ContextLock hold(ctx_.mutex);
    ctx_.reqUartBaud = kBaudRates[static_cast<size_t>(index)];
  }
  StartRequest(ctx_, OP_SET_UART_BAUD);
}

void ParamRequests::OnGetUartBaud() {
  StartRequest(ctx_, OP_GET_UART_BAUD);
}

void ParamRequests::OnSetCode() {
  if (dialog_.GetCheck(IDC_ENC_DISABLE)) {
    {
      ContextLock hold(ctx_.mutex);
      ctx_.keyText.Assign(EncryptionOffCode(ctx_.compactModel));
    }
    StartRequest(ctx_, OP_SET_KEY);
  } else if (dialog_.GetCheck(IDC_ENC_ENABLE)) {
    SetCodeFromField();
  } else {
    ctx_.AppendLog(kChooseEncryptionModeLine);
  }
}

// The code is stored whenever it fits the code field, valid or not; only a valid one is sent.
void ParamRequests::SetCodeFromField() {
  bindings_.Pull();
  const std::string code = dialog_.GetWindowText(IDC_CODE);
  const bool fits = !code.empty() && code.size() <= kMaxKeyCodeLength;
  {
    ContextLock hold(ctx_.mutex);
    if (fits) {
      ctx_.keyText.Assign(code);
    } else {
      ctx_.keyText.Clear();
    }
  }
  if (!IsValidKeyCode(code)) {
    dialog_.Warn(kInvalidEncryptionCode, kSetEncryptionCode);
    return;
  }
  StartRequest(ctx_, OP_SET_KEY);
}

void ParamRequests::OnGetCode() {
  dialog_.SetWindowText(IDC_CODE, "");
  bindings_.Pull();
  StartRequest(ctx_, OP_GET_KEY);
}

void ParamRequests::OnSetBandwidth() {
  const int index = dialog_.GetCurSel(IDC_BANDWIDTH);
  if (!IsValidIndex(index, kBandwidthTexts.size())) {
    dialog_.Warn(kInvalidBandwidth, kChannelConfig);
    return;
  }
  {
    ContextLock hold(ctx_.mutex);
    ctx_.reqBandwidthIndex = index;
  }
  StartRequest(ctx_, OP_SET_BANDWIDTH);
}

void ParamRequests::OnGetBandwidth() {
  {
    ContextLock hold(ctx_.mutex);
    ctx_.bandwidthMHz = 0;
  }
  StartRequest(ctx_, OP_GET_BANDWIDTH);
}

void ParamRequests::OnSetHopping() {
  bindings_.Pull();
  if (!dialog_.GetCheck(IDC_HOPPING) && !dialog_.GetCheck(IDC_FIXED)) {
    dialog_.Warn(kChooseHoppingMode, kSettingFixedFrequency);
    return;
  }
  if (ctx_.IsFixedMode() && !ChooseFixedFrequency()) return;
  StartRequest(ctx_, OP_SET_HOPPING);
}

// The channel sent is the one the list shows: when the plan row for the learnt bandwidth
// names another channel at the selected index (the list was built for another bandwidth,
// or no bandwidth is learnt), nothing is sent.
bool ParamRequests::ChooseFixedFrequency() {
  const std::string shown = dialog_.GetWindowText(IDC_FIXED_FREQ);
  const int index = dialog_.GetCurSel(IDC_FIXED_FREQ);
  int band = 0;
  int bandwidthMHz = 0;
  {
    ContextLock hold(ctx_.mutex);
    ctx_.fixedFreqText.Assign(shown);
    band = ctx_.band;
    bandwidthMHz = ctx_.bandwidthMHz;
  }
  if (shown.empty()) {
    dialog_.Warn(kChooseFixedFrequency, kSettingFixedFrequency);
    return false;
  }
  if (band < 1 || band > 3) {
    dialog_.Warn(kGetFrequencyFirst, kSettingFixedFrequency);
    dialog_.SetCheck(IDC_FIXED, false);
    return false;
  }
  const Channel channel = ChannelAt(band, bandwidthMHz, index);
  if (channel.text != shown) {
    dialog_.Warn(GetBandwidthFirst(band), kSettingFixedFrequency);
    return false;
  }
  ContextLock hold(ctx_.mutex);
  ctx_.fixedFreqText.Assign(std::to_string(channel.value));
  return true;
}

void ParamRequests::OnGetHopping() {
  StartRequest(ctx_, OP_GET_HOPPING);
}

void ParamRequests::OnSetMode() {
  bindings_.Pull();
  int workMode = 0;
  if (dialog_.GetCheck(IDC_P2P)) {
    workMode = kWorkModePointToPoint;
  } else if (dialog_.GetCheck(IDC_REPEATER) && !dialog_.GetWindowText(IDC_MODE).empty()) {
    workMode = dialog_.GetCurSel(IDC_MODE) + kWorkModeRepeaterBase;
  } else {
    dialog_.Warn(kChooseWorkingMode, kSetWorkingMode);
    return;
  }
  {
    ContextLock hold(ctx_.mutex);
    ctx_.reqWorkMode = workMode;
  }
  StartRequest(ctx_, OP_SET_WORK_MODE);
}

void ParamRequests::OnGetMode() {
  StartRequest(ctx_, OP_GET_WORK_MODE);
}

void ParamRequests::OnEncryptionDisable() {
  dialog_.EnableWindow(IDC_CODE, false);
  dialog_.SetWindowText(IDC_CODE, "");
  ContextLock hold(ctx_.mutex);
  ctx_.codeText.clear();
}

void ParamRequests::OnEncryptionEnable() {
  dialog_.EnableWindow(IDC_CODE, true);
}

void ParamRequests::OnHopping() {
  dialog_.EnableWindow(IDC_FIXED_FREQ, false);
  ContextLock hold(ctx_.mutex);
  ctx_.fixedMode = false;
}

void ParamRequests::OnFixed() {
  BuildFixedFreqList(ctx_, dialog_);
}

void ParamRequests::OnPointToPoint() {
  dialog_.EnableWindow(IDC_MODE, false);
}

void ParamRequests::OnRepeater() {
  dialog_.EnableWindow(IDC_MODE, true);
}

}  // namespace tolvane
