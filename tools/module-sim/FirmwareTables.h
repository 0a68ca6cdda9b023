#pragma once

#include <array>
#include <span>
#include <string_view>

// What the module's own firmware knows: the rates its UART takes, its bandwidth codes, its
// channel plan and the names of its bands. Written out here on their own, as a real module
// carries them in its firmware, and never taken from the assistant's tables: a wrong entry
// there must meet a module that disagrees.
namespace tolvane::firmware {

inline constexpr std::array<int, 8> kUartRates{9600,  14400,  19200,  38400,
                                               56000, 57600, 115200, 128000};

struct BandwidthEntry {
  int code;  // as AT^SBW and AT^GBW carry it
  int mhz;
};
inline constexpr std::array<BandwidthEntry, 4> kBandwidths{{{1, 3}, {2, 5}, {3, 10}, {5, 20}}};

// The band names AT^GCHN answers with, for bands 1, 2 and 3.
inline constexpr std::array<std::string_view, 3> kBandNames{"800MHz", "1.4GHz", "2.4GHz"};

// Channel centres in 100 kHz units, per band: 3 and 5 MHz share a row of four, 10 MHz has two,
// 20 MHz one.
struct BandChannels {
  std::array<int, 4> narrow;
  std::array<int, 2> wide10;
  std::array<int, 1> wide20;
};
inline constexpr std::array<BandChannels, 3> kChannels{{
    {{8085, 8135, 8185, 8235}, {8110, 8210}, {8160}},
    {{14304, 14354, 14404, 14454}, {14329, 14429}, {14379}},
    {{24115, 24315, 24515, 24715}, {24215, 24615}, {24415}},
}};

bool IsUartRate(int rate);
bool IsBand(int band);
// 0 when `code` is not one of the module's bandwidth codes.
int BandwidthMHz(int code);
// The wire code for `mhz`; 0 when the module has no such bandwidth.
int BandwidthCodeFor(int mhz);
// The channels for a band and bandwidth code; empty when either is not the module's.
std::span<const int> ChannelRow(int band, int bandwidthCode);

}  // namespace tolvane::firmware
