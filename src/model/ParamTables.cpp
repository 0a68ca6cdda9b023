/*
 * Looks up the header's constant tables: bandwidths by list index or wire code, channels by band
 * and bandwidth, and the range for key codes. Bands count from 1 and the plan array from 0, hence
 * band - 1 in both channel lookups. ChannelAt checks the band itself, while PlanChannels relies on
 * its caller.
 */
#include "ParamTables.h"

#include "model/TextParse.h"

namespace tolvane {

int BandwidthMHzForIndex(int listIndex) {
  if (listIndex >= 0 && listIndex < 3) return kBandwidthMHz[static_cast<size_t>(listIndex)];
  return 20;
}

BandwidthCode BandwidthFromWireCode(int wireCode) {
  for (size_t i = 0; i < kBandwidthWireCodes.size(); ++i) {
    // Code and position differ: 5 matches at index 3 and gives {20, 3}, while 4 matches nothing
    // and gives {0, 4}.
    if (kBandwidthWireCodes[i] == wireCode) return {kBandwidthMHz[i], static_cast<int>(i)};
  }
  return {0, kNoBandwidthIndex};
}

PlanRow PlanRowFor(int bandwidthMHz) {
  if (bandwidthMHz == 3 || bandwidthMHz == 5) return PlanRow::Narrow;
  if (bandwidthMHz == 10) return PlanRow::Wide10;
  return PlanRow::Wide20;
}

std::span<const Channel> PlanChannels(int band, PlanRow row) {
  const BandPlan& plan = kChannelPlan[static_cast<size_t>(band - 1)];
  switch (row) {
    case PlanRow::Narrow:
      return {plan.narrow.data(), 4};
    case PlanRow::Wide10:
      return {plan.wide10.data(), 2};
    case PlanRow::Wide20:
      break;
  }
  return {&plan.wide20, 1};
}

bool IsValidKeyCode(std::string_view code) {
  // The range alone would let "0100000" through, whose value is 100000 but which has seven
  // characters.
  if (code.empty() || code.size() > kMaxKeyCodeLength) return false;
  const int value = ParseDecimal(code);
  return value >= kMinKeyCode && value <= kMaxKeyCode;
}

Channel ChannelAt(int band, int bandwidthMHz, int index) {
  constexpr Channel kNone{0, ""};
  if (band < 1 || band > 3) return kNone;
  const BandPlan& plan = kChannelPlan[static_cast<size_t>(band - 1)];
  const PlanRow row = PlanRowFor(bandwidthMHz);
  // Must come before the index test, so that index -1 still yields the centre.
  if (row == PlanRow::Wide20) return plan.wide20;
  if (index < 0 || index >= kChannelSlots) return kNone;
  const auto& slots = row == PlanRow::Narrow ? plan.narrow : plan.wide10;
  return slots[static_cast<size_t>(index)];
}

}  // namespace tolvane
