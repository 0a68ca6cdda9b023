#pragma once

#include "model/ParamTables.h"
#include "protocol/AnswerText.h"

// Whether the band and bandwidth last learnt from the module name one of the real settings;
// 0 (nothing learnt yet) and stray values do not.
namespace tolvane {

inline bool IsLearntBand(int band) {
  return band >= 1 && band <= static_cast<int>(kBandTexts.size());
}

inline bool IsLearntBandwidth(int bandwidthMHz) {
  return IndexOf(kBandwidthMHz, bandwidthMHz) >= 0;
}

}  // namespace tolvane
