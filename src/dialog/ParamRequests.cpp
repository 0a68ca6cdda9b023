#include "dialog/ParamRequests.h"

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "dialog/Bindings.h"
#include "dialog/DialogTexts.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "model/ParamTables.h"
#include "model/ThreadSafety.h"
#include "protocol/DialogOps.h"
#include "protocol/LinkEngine.h"
#include "protocol/OptionPairs.h"

namespace tolvane {
namespace {

using namespace texts;

// Stores the value the selected item at `index` stands for, for the request to send.
// Called with ctx.mutex held.
using StoreSelection = void (*)(LinkContext& ctx, int index);

void StorePower(LinkContext& ctx, int index) TOLVANE_REQUIRES(ctx.mutex) {
  ctx.reqPower = index + 1;
}

void StoreBand(LinkContext& ctx, int index) TOLVANE_REQUIRES(ctx.mutex) {
  ctx.reqBand = index + 1;
}

void StoreUartBaud(LinkContext& ctx, int index) TOLVANE_REQUIRES(ctx.mutex) {
  ctx.reqUartBaud = kBaudRates[static_cast<size_t>(index)];
}

void StoreBandwidth(LinkContext& ctx, int index) TOLVANE_REQUIRES(ctx.mutex) {
  ctx.reqBandwidthIndex = index;
}

// For lists whose every item may be sent: only no selection is refused.
constexpr size_t kAnyItem = std::numeric_limits<size_t>::max();

// A Set button that sends the value of a list's selected item.
struct ListSet {
  ControlId button;
  ControlId list;
  size_t items;              // a selection at or past this is refused like none
  std::string_view warning;  // with its caption, the warning for a refused selection
  std::string_view caption;
  StoreSelection store;
  PendingOp op;
  bool refusedOnCompactModel = false;  // the compact model lacks it: logged, nothing sent
};

// clang-format off
constexpr std::array kListSets{
    ListSet{.button = IDC_SET_POWER, .list = IDC_POWER, .items = kAnyItem,
            .warning = kInvalidPowerLevel, .caption = kPowerLevelConfig,
            .store = &StorePower, .op = OP_SET_POWER},
    ListSet{.button = IDC_SET_BAND, .list = IDC_BAND, .items = kAnyItem,
            .warning = kInvalidFrequency, .caption = kFrequencyConfig,
            .store = &StoreBand, .op = OP_SET_BAND, .refusedOnCompactModel = true},
    ListSet{.button = IDC_SET_UART_BAUD, .list = IDC_UART_BAUD, .items = kBaudRates.size(),
            .warning = kInvalidBaudrate, .caption = kBaudrateConfig,
            .store = &StoreUartBaud, .op = OP_SET_UART_BAUD},
    ListSet{.button = IDC_SET_BANDWIDTH, .list = IDC_BANDWIDTH, .items = kBandwidthTexts.size(),
            .warning = kInvalidBandwidth, .caption = kChannelConfig,
            .store = &StoreBandwidth, .op = OP_SET_BANDWIDTH},
};
// clang-format on

void SetFromList(LinkContext& ctx, DialogOps& dialog, const ListSet& row) {
  if (row.refusedOnCompactModel && ctx.IsCompactModel()) {
    // The refusal line is logged with one more line break of its own.
    ctx.AppendLog(std::string(kUnsupportedOnCompactLine) + "\r\n");
    return;
  }
  const int index = dialog.GetCurSel(row.list);
  if (index < 0 || static_cast<size_t>(index) >= row.items) {
    dialog.Warn(row.warning, row.caption);
    return;
  }
  {
    ContextLock hold(ctx.mutex);
    row.store(ctx, index);
  }
  StartRequest(ctx, row.op);
}

// Changes the context before a request starts. Called with ctx.mutex held.
using BeforeRequest = void (*)(LinkContext& ctx);

void MarkReadAll(LinkContext& ctx) TOLVANE_REQUIRES(ctx.mutex) {
  ctx.readAll = true;
}

// The learnt band and bandwidth count as unknown while their read is out, until the answer
// tells them again.
void ForgetBand(LinkContext& ctx) TOLVANE_REQUIRES(ctx.mutex) {
  ctx.band = 0;
}

void ForgetBandwidth(LinkContext& ctx) TOLVANE_REQUIRES(ctx.mutex) {
  ctx.bandwidthMHz = 0;
}

// A button that starts a read with nothing to choose.
struct ReadButton {
  ControlId button;
  BeforeRequest before;  // nullptr: the context stays as it is
  PendingOp op;
};

constexpr std::array kReadButtons{
    ReadButton{IDC_READ, &MarkReadAll, OP_READ_ALL},
    ReadButton{IDC_GET_POWER, nullptr, OP_GET_POWER},
    ReadButton{IDC_GET_BAND, &ForgetBand, OP_GET_BAND},
    ReadButton{IDC_GET_UART_BAUD, nullptr, OP_GET_UART_BAUD},
    ReadButton{IDC_GET_BANDWIDTH, &ForgetBandwidth, OP_GET_BANDWIDTH},
    ReadButton{IDC_GET_HOPPING, nullptr, OP_GET_HOPPING},
    ReadButton{IDC_GET_MODE, nullptr, OP_GET_WORK_MODE},
};

void StartRead(LinkContext& ctx, const ReadButton& row) {
  if (row.before != nullptr) {
    ContextLock hold(ctx.mutex);
    row.before(ctx);
  }
  StartRequest(ctx, row.op);
}

// The buttons with rules of their own.
struct OwnHandler {
  ControlId button;
  void (ParamRequests::*handler)();
};

constexpr std::array kOwnHandlers{
    OwnHandler{IDC_SET_CODE, &ParamRequests::OnSetCode},
    OwnHandler{IDC_GET_CODE, &ParamRequests::OnGetCode},
    OwnHandler{IDC_SET_HOPPING, &ParamRequests::OnSetHopping},
    OwnHandler{IDC_SET_MODE, &ParamRequests::OnSetMode},
    OwnHandler{IDC_ENC_DISABLE, &ParamRequests::OnEncryptionDisable},
    OwnHandler{IDC_ENC_ENABLE, &ParamRequests::OnEncryptionEnable},
    OwnHandler{IDC_HOPPING, &ParamRequests::OnHopping},
    OwnHandler{IDC_FIXED, &ParamRequests::OnFixed},
    OwnHandler{IDC_P2P, &ParamRequests::OnPointToPoint},
    OwnHandler{IDC_REPEATER, &ParamRequests::OnRepeater},
};

// The plan value of the channel `shown` names in the row of `band` and `bandwidthMHz`: a plan
// item by its text, the raw item a fixed answer leaves by its value. 0 when it names none of
// that row.
int PlanChannelShown(std::string_view shown, int band, int bandwidthMHz) {
  for (const Channel& channel : PlanChannels(band, PlanRowFor(bandwidthMHz))) {
    if (channel.text == shown || std::to_string(channel.value) == shown) return channel.value;
  }
  return 0;
}

}  // namespace

ParamRequests::ParamRequests(LinkContext& ctx, DialogOps& dialog, Bindings& bindings)
    : ctx_(ctx), dialog_(dialog), bindings_(bindings) {}

bool ParamRequests::OnClick(int id) {
  for (const ListSet& row : kListSets) {
    if (row.button != id) continue;
    SetFromList(ctx_, dialog_, row);
    return true;
  }
  for (const ReadButton& row : kReadButtons) {
    if (row.button != id) continue;
    StartRead(ctx_, row);
    return true;
  }
  for (const OwnHandler& entry : kOwnHandlers) {
    if (entry.button != id) continue;
    (this->*entry.handler)();
    return true;
  }
  return false;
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

void ParamRequests::OnSetHopping() {
  bindings_.Pull();
  if (!dialog_.GetCheck(IDC_HOPPING) && !dialog_.GetCheck(IDC_FIXED)) {
    dialog_.Warn(kChooseHoppingMode, kSettingFixedFrequency);
    return;
  }
  if (ctx_.IsFixedMode()) {
    const std::optional<int> channel = ChooseFixedChannel();
    if (!channel) return;
    // Stored only now: a refused press must not change what an earlier request, still
    // waiting for the module, is about to send.
    ContextLock hold(ctx_.mutex);
    ctx_.fixedFreqText.Assign(std::to_string(*channel));
  }
  StartRequest(ctx_, OP_SET_HOPPING);
}

// The channel the list shows, sent by its plan value whenever it is a channel of the band and
// bandwidth in force. A refusal leaves the list as the user saw it, except a list that shows
// no channel of the plan in force: that one is rebuilt for it, and the user picks again.
std::optional<int> ParamRequests::ChooseFixedChannel() {
  const std::string shown = dialog_.GetWindowText(IDC_FIXED_FREQ);
  if (shown.empty()) {
    dialog_.Warn(kChooseFixedFrequency, kSettingFixedFrequency);
    return std::nullopt;
  }
  const auto [band, bandwidthMHz] = ctx_.LearntSettings();
  if (RefuseFixedWithoutPlan(dialog_, band, bandwidthMHz)) return std::nullopt;
  if (const int channel = PlanChannelShown(shown, band, bandwidthMHz); channel != 0) {
    return channel;
  }
  if (BuildFixedFreqList(ctx_, dialog_)) {
    dialog_.Warn(kChooseFixedFrequency, kSettingFixedFrequency);
  }
  return std::nullopt;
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

// The option buttons: the toolkit has checked the clicked button and unchecked its partner.

void ParamRequests::OnEncryptionDisable() {
  EnableDependent(dialog_, kEncryptionPair, PairChoice::Off);
  dialog_.SetWindowText(IDC_CODE, "");
  ContextLock hold(ctx_.mutex);
  ctx_.codeText.clear();
}

void ParamRequests::OnEncryptionEnable() {
  EnableDependent(dialog_, kEncryptionPair, PairChoice::On);
}

void ParamRequests::OnHopping() {
  EnableDependent(dialog_, kChannelPair, PairChoice::Off);
  ContextLock hold(ctx_.mutex);
  ctx_.fixedMode = false;
}

void ParamRequests::OnFixed() {
  BuildFixedFreqList(ctx_, dialog_);
}

void ParamRequests::OnPointToPoint() {
  EnableDependent(dialog_, kWorkModePair, PairChoice::Off);
}

void ParamRequests::OnRepeater() {
  EnableDependent(dialog_, kWorkModePair, PairChoice::On);
}

}  // namespace tolvane
