/*
 * Looks up the module's rates, bands, bandwidths and channels in constant tables, with 0 or an
 * empty span meaning that there is no such entry.
 */
#include "module-sim/FirmwareTables.h"

#include <algorithm>

namespace tolvane::firmware {

bool IsUartRate(int rate) {
  return std::find(kUartRates.begin(), kUartRates.end(), rate) != kUartRates.end();
}

bool IsBand(int band) { return band >= 1 && band <= static_cast<int>(kChannels.size()); }

int BandwidthMHz(int code) {
  for (const BandwidthEntry& entry : kBandwidths) {
    if (entry.code == code) return entry.mhz;
  }
  return 0;
}

int BandwidthCodeFor(int mhz) {
  for (const BandwidthEntry& entry : kBandwidths) {
    if (entry.mhz == mhz) return entry.code;
  }
  return 0;
}

std::span<const int> ChannelRow(int band, int bandwidthCode) {
  if (!IsBand(band)) return {};
  const BandChannels& channels = kChannels[static_cast<size_t>(band - 1)];
  // An unknown code such as 4 gives 0 MHz and falls to the empty default. Band 3 with code 3 is 10
  // MHz, hence 24215 and 24615.
  switch (BandwidthMHz(bandwidthCode)) {
    case 3:
    case 5:
      return channels.narrow;
    case 10:
      return channels.wide10;
    case 20:
      return channels.wide20;
    default:
      return {};
  }
}

}  // namespace tolvane::firmware
