/*
 * Fills the fixed-frequency list from the learnt band and bandwidth, and turns fixed mode on only
 * when both are known. BuildFixedFreqList takes both settings in one locked copy, so they belong
 * together, and then either stops at the refusal's warning or inserts the channels.
 */
#include <optional>
#include <string_view>

#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/ParamTables.h"
#include "protocol/FixedFreqTexts.h"
#include "protocol/LearntSettings.h"
#include "protocol/LinkEngine.h"

namespace tolvane {

namespace {

// What must be read before the list can be filled, or nothing when both are known.
std::optional<std::string_view> MissingSettingWarning(int band, int bandwidthMHz) {
  // The band is tested first because the bandwidth warning is chosen by it.
  if (!IsLearntBand(band)) return kGetFrequencyFirst;
  if (IsLearntBandwidth(bandwidthMHz)) return std::nullopt;
  return GetBandwidthFirst(band);
}

}  // namespace

bool RefuseFixedWithoutPlan(DialogOps& dialog, int band, int bandwidthMHz) {
  const auto warning = MissingSettingWarning(band, bandwidthMHz);
  if (!warning) return false;
  dialog.Warn(*warning, kSettingFixedFrequency);
  dialog.SetCheck(IDC_FIXED, false);
  return true;
}

bool BuildFixedFreqList(LinkContext& ctx, DialogOps& dialog) {
  const auto [band, bandwidthMHz] = ctx.LearntSettings();
  // Emptied before the check, so a refusal leaves no channels of an earlier plan.
  dialog.ResetContent(IDC_FIXED_FREQ);
  if (RefuseFixedWithoutPlan(dialog, band, bandwidthMHz)) return false;
  int index = 0;
  // Band 1 at 10 MHz inserts "811" and "821".
  for (const Channel& channel : PlanChannels(band, PlanRowFor(bandwidthMHz))) {
    dialog.InsertString(IDC_FIXED_FREQ, index++, channel.text);
  }
  {
    // Held for the flag alone, because a control operation may wait for the UI thread, which takes
    // this lock too.
    ContextLock hold(ctx.mutex);
    ctx.fixedMode = true;
  }
  dialog.EnableWindow(IDC_FIXED_FREQ, true);
  return true;
}

}  // namespace tolvane
