#pragma once

#include <string_view>

// The fixed-frequency list's warnings. Set hopping raises the same ones, so they live here.
namespace tolvane {

inline constexpr std::string_view kSettingFixedFrequency = "Setting Fixed Frequency";
inline constexpr std::string_view kGetFrequencyFirst = "Please get frequency first!";
inline constexpr std::string_view kGetBandwidthFirstLowBands = "Please get bandwidth first!!!";
inline constexpr std::string_view kGetBandwidthFirstBand3 = "Please get bandwidth first!";

// The bandwidth warning for a learnt band: band 3 says it once.
constexpr std::string_view GetBandwidthFirst(int band) {
  return band == 3 ? kGetBandwidthFirstBand3 : kGetBandwidthFirstLowBands;
}

}  // namespace tolvane
