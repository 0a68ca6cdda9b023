/*
 * Each button reads its value from the headless dialog's controls, stores it in the link context
 * under the context's mutex, and then calls StartRequest with the operation's code. The value has
 * to be stored first, because StartRequest is told only the operation. A missing selection ends
 * the handler before anything is stored or started. The option buttons start no request and only
 * change controls or context fields.
 */
#include "cli/DialogButtons.h"

#include <string>

#include "cli/HeadlessDialog.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "model/ParamTables.h"
#include "protocol/LinkEngine.h"

// INTERIM (see DialogButtons.h): replaced by the dialog's own handlers once they build
// without Qt.
namespace tolvane::cli {
namespace {

// The refusal the dialog logs for a band change on the compact model.
constexpr std::string_view kUnsupportedOnCompactLine = "\r\nUnsupport for Q71!\r\n\r\n";

}  // namespace

void DialogButtons::OnRead() {
  {
    // The inner block ends the lock before StartRequest is called; the other request handlers do
    // the same.
    ContextLock hold(ctx_.mutex);
    ctx_.readAll = true;
  }
  StartRequest(ctx_, OP_READ_ALL);
}

void DialogButtons::OnGetPower() {
  StartRequest(ctx_, OP_GET_POWER);
}

void DialogButtons::OnSetPower() {
  const int index = dialog_.GetCurSel(IDC_POWER);
  if (index < 0) return;
  {
    ContextLock hold(ctx_.mutex);
    // List positions count from 0 and the stored value from 1, so the third item is stored as 3.
    ctx_.reqPower = index + 1;
  }
  StartRequest(ctx_, OP_SET_POWER);
}

void DialogButtons::OnSetBand() {
  if (ctx_.IsCompactModel()) {
    ctx_.AppendLog(kUnsupportedOnCompactLine);
    return;
  }
  const int index = dialog_.GetCurSel(IDC_BAND);
  if (index < 0) return;
  {
    ContextLock hold(ctx_.mutex);
    ctx_.reqBand = index + 1;
  }
  StartRequest(ctx_, OP_SET_BAND);
}

void DialogButtons::OnSetBandwidth() {
  const int index = dialog_.GetCurSel(IDC_BANDWIDTH);
  if (index < 0) return;
  {
    ContextLock hold(ctx_.mutex);
    // Unlike power and band, the position itself is stored, with no 1 added.
    ctx_.reqBandwidthIndex = index;
  }
  StartRequest(ctx_, OP_SET_BANDWIDTH);
}

void DialogButtons::OnSetUartBaud() {
  const int index = dialog_.GetCurSel(IDC_UART_BAUD);
  if (index < 0) return;
  {
    ContextLock hold(ctx_.mutex);
    // The position indexes kBaudRates directly, so the list must keep the table's order and hold
    // no more items than it.
    ctx_.reqUartBaud = kBaudRates[static_cast<size_t>(index)];
  }
  StartRequest(ctx_, OP_SET_UART_BAUD);
}

void DialogButtons::OnSetCode() {
  const bool off = dialog_.GetCheck(IDC_ENC_DISABLE);
  const std::string code = dialog_.GetWindowText(IDC_CODE);
  {
    ContextLock hold(ctx_.mutex);
    // The off code depends on the model, which is read under the same lock that covers the store.
    ctx_.keyText.Assign(off ? EncryptionOffCode(ctx_.compactModel) : std::string_view(code));
  }
  StartRequest(ctx_, OP_SET_KEY);
}

void DialogButtons::OnHopping() {
  dialog_.EnableWindow(IDC_FIXED_FREQ, false);
  ContextLock hold(ctx_.mutex);
  ctx_.fixedMode = false;
}

void DialogButtons::OnFixed() {
  BuildFixedFreqList(ctx_, dialog_);
}

void DialogButtons::OnSetHopping() {
  if (ctx_.IsFixedMode()) {
    const LinkContext::Learnt learnt = ctx_.LearntSettings();
    const Channel channel =
        ChannelAt(learnt.band, learnt.bandwidthMHz, dialog_.GetCurSel(IDC_FIXED_FREQ));
    // A channel value of 0 means there is no frequency to send, so no request is started. In
    // hopping mode this whole block is skipped.
    if (channel.value == 0) return;
    ContextLock hold(ctx_.mutex);
    ctx_.fixedFreqText.Assign(std::to_string(channel.value));
  }
  StartRequest(ctx_, OP_SET_HOPPING);
}

void DialogButtons::OnSetMode() {
  int workMode = 0;
  if (dialog_.GetCheck(IDC_P2P)) {
    workMode = kWorkModePointToPoint;
  } else if (dialog_.GetCheck(IDC_REPEATER) && dialog_.GetCurSel(IDC_MODE) >= 0) {
    // The second item gives kWorkModeRepeaterBase + 1. Point-to-point is tested first, so it wins
    // if both buttons are checked.
    workMode = dialog_.GetCurSel(IDC_MODE) + kWorkModeRepeaterBase;
  } else {
    return;
  }
  {
    ContextLock hold(ctx_.mutex);
    ctx_.reqWorkMode = workMode;
  }
  StartRequest(ctx_, OP_SET_WORK_MODE);
}

void DialogButtons::OnEncryptionDisable() {
  dialog_.EnableWindow(IDC_CODE, false);
  dialog_.SetWindowText(IDC_CODE, "");
  ContextLock hold(ctx_.mutex);
  ctx_.codeText.clear();
}

void DialogButtons::OnEncryptionEnable() {
  dialog_.EnableWindow(IDC_CODE, true);
}

void DialogButtons::OnPointToPoint() {
  dialog_.EnableWindow(IDC_MODE, false);
}

void DialogButtons::OnRepeater() {
  dialog_.EnableWindow(IDC_MODE, true);
}

}  // namespace tolvane::cli
