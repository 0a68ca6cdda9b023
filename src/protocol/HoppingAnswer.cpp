#include <string>
#include <string_view>

#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/ParamTables.h"
#include "model/TextParse.h"
#include "protocol/LearntSettings.h"
#include "protocol/LinkEngine.h"
#include "protocol/LogLines.h"
#include "protocol/OptionPairs.h"
#include "protocol/Request.h"

namespace tolvane {

namespace {

constexpr int kHoppingMode = 0;
constexpr int kFixedMode = 1;

// The plan row a reported channel is matched against: bands 1 and 2 have their own rows,
// anything else is read with band 3's.
std::span<const Channel> RowToMatch(int band, int bandwidthMHz) {
  const int planBand = band == 1 || band == 2 ? band : 3;
  return PlanChannels(planBand, PlanRowFor(bandwidthMHz));
}

}  // namespace

void LinkEngine::OnHoppingAnswer(const Request& request, std::string_view text) {
  FinishReadStep(request, StepEnd::Idle, ReportHopping(request, text));
}

LinkEngine::Judged LinkEngine::ReportHopping(const Request& request, std::string_view text) {
  const size_t token = text.find(kTokenHopping);
  if (token == std::string_view::npos) {
    Log(request.failed);
    return {};
  }
  const std::string_view afterToken = text.substr(token + kTokenHopping.size());
  const int mode = ParseDecimal(afterToken);
  if (mode == kHoppingMode) {
    ApplyPair(dialog_, kChannelPair, PairChoice::Off);
    {
      ContextLock hold(ctx_.mutex);
      ctx_.fixedMode = false;
    }
    Log(log_lines::kGetHoppingDone);
    return {RequestOutcome::Done, std::string(kHoppingValue)};
  }
  if (mode != kFixedMode) {
    Log(log_lines::kGetFixedFreqBadMode);
    return {};
  }
  const size_t comma = afterToken.find(',');
  if (comma == std::string_view::npos) {
    // Fixed mode without a channel: most often an answer cut off by a line that went quiet
    // before its channel came. Reading it as channel 0 would show and report a frequency the
    // module never named, so the answer fails as one without a value and the dialog is left
    // as it was.
    Log(request.failed);
    return {};
  }
  const int value = ParseDecimal(afterToken.substr(comma + 1));
  ApplyPair(dialog_, kChannelPair, PairChoice::On);
  {
    ContextLock hold(ctx_.mutex);
    ctx_.fixedMode = true;
  }
  ShowFixedChannel(request, value);
  // The module named its channel, whether or not the plan in force offers it.
  return {RequestOutcome::Done, std::to_string(value)};
}

void LinkEngine::ShowFixedChannel(const Request& request, int value) {
  const auto [band, bandwidthMHz] = ctx_.LearntSettings();
  const std::string valueText = std::to_string(value);
  if (!IsLearntBand(band) && !IsLearntBandwidth(bandwidthMHz)) {
    // No plan to show it in: the raw value becomes the list's only item.
    FollowFixedFreqSelection(valueText);
    dialog_.ResetContent(IDC_FIXED_FREQ);
    dialog_.InsertString(IDC_FIXED_FREQ, 0, valueText);
    dialog_.SetCurSel(IDC_FIXED_FREQ, 0);
    ctx_.PostRefresh();
    return;
  }
  const std::span<const Channel> row = RowToMatch(band, bandwidthMHz);
  int match = -1;
  for (size_t i = 0; i < row.size() && match < 0; ++i) {
    if (row[i].value == value) match = static_cast<int>(i);
  }
  // The list is only filled when both are learnt; otherwise it stays empty and shows nothing.
  const bool listFilled = IsLearntBand(band) && IsLearntBandwidth(bandwidthMHz);
  FollowFixedFreqSelection(listFilled && match >= 0 ? std::string(row[match].text) : "");
  BuildFixedFreqList(ctx_, dialog_);
  if (match >= 0) {
    dialog_.SetCurSel(IDC_FIXED_FREQ, match);
    Log(request.done);
    return;
  }
  Log(std::string(log_lines::kGetFixedFreqValueStart) + valueText +
      std::string(log_lines::kGetFixedFreqValueEnd));
}

void LinkEngine::FollowFixedFreqSelection(const std::string& shown) {
  // A refresh re-selects the item named by fixedFreqSel. Name the module's own channel before
  // the list changes, so that no refresh, however it interleaves with the worker, can bring
  // back an older pick.
  ContextLock hold(ctx_.mutex);
  ctx_.fixedFreqSel = shown;
}

}  // namespace tolvane
