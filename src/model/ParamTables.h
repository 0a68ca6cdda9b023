#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

// The module's settings as the dialog shows them, as the wire carries them, and as the
// module's answers name them. Everything here is constant.
namespace tolvane {

// Port and module UART rates share one list.
inline constexpr std::array<int, 8> kBaudRates{9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000};
inline constexpr std::array<std::string_view, 8> kBaudTexts{
    "9600", "14400", "19200", "38400", "56000", "57600", "115200", "128000"};

// Transmit power: list index i is sent as i + 1; answer tokens tested in this order.
inline constexpr std::array<std::string_view, 3> kPowerTexts{"Low", "Middle", "High"};
inline constexpr std::array<std::string_view, 3> kPowerTokens{"1", "2", "3"};

// Band code = list index + 1; 0 means no band learnt yet.
inline constexpr std::array<std::string_view, 3> kBandTexts{"800MHz", "1.4GHz", "2.4GHz"};
inline constexpr std::array<std::string_view, 3> kBandTokens{"800", "1.4", "2.4"};

// Air bandwidth by list index.
inline constexpr std::array<std::string_view, 4> kBandwidthTexts{"3M", "5M", "10M", "20M"};
inline constexpr std::array<int, 4> kBandwidthWireCodes{1, 2, 3, 5};
inline constexpr std::array<int, 4> kBandwidthMHz{3, 5, 10, 20};
// List index that does not exist: selecting it leaves the bandwidth list without a selection.
inline constexpr int kNoBandwidthIndex = 4;

// Bandwidth in MHz learnt from a successful set: 0, 1, 2 give 3, 5, 10; anything else 20.
int BandwidthMHzForIndex(int listIndex);

struct BandwidthCode {
  int mhz;        // 0 when the code is not one of the four
  int listIndex;  // kNoBandwidthIndex when the code is not one of the four
};
BandwidthCode BandwidthFromWireCode(int wireCode);

// Working mode: point to point is 1; repeater sub-mode list index i is sent as i + 2.
inline constexpr std::array<std::string_view, 2> kWorkModeTexts{"Tx", "Repeater"};
inline constexpr int kWorkModePointToPoint = 1;
inline constexpr int kWorkModeRepeaterBase = 2;
inline constexpr std::string_view kTokenNotAirUnit = "KTZ";
inline constexpr std::string_view kTokenUnsupported = "UNSUPPORT";
inline constexpr std::string_view kTokenMaster = "Master";
inline constexpr std::string_view kTokenSlave = "Slave";
inline constexpr std::string_view kTokenRepeater = "Repeater";

// Encryption: a six-digit code in this range, or the model's encryption-off code.
inline constexpr int kMinKeyCode = 100000;
inline constexpr int kMaxKeyCode = 999999;
inline constexpr std::string_view kEncryptionOffStandard = "9174";
inline constexpr std::string_view kEncryptionOffCompact = "7958";
constexpr std::string_view EncryptionOffCode(bool compactModel) {
  return compactModel ? kEncryptionOffCompact : kEncryptionOffStandard;
}
// The longest code the code field passes on; with the range above, only six digits not
// starting with 0 pass.
inline constexpr size_t kMaxKeyCodeLength = 6;
// An encryption code the dialog sends: at most kMaxKeyCodeLength characters whose decimal
// value is in the range.
bool IsValidKeyCode(std::string_view code);

// Models: the compact model's version answer carries this tag; its band is fixed.
inline constexpr std::string_view kCompactModelTag = "Q386";
inline constexpr std::string_view kCompactModelName = "Q71";
inline constexpr std::string_view kCompactUartToken = "UART1";
// The compact model's UART rate starts this many characters after the token's first one.
inline constexpr int kCompactUartValueOffset = 7;

// Hopping answers: "DLF:" then 0 (hopping) or 1 (fixed) and ",<value in 100 kHz>".
inline constexpr std::string_view kTokenHopping = "DLF:";

// Channel plan: channel centres in units of 100 kHz with their display texts.
struct Channel {
  int value;
  std::string_view text;
};

// A fixed-frequency list holds at most this many channels.
inline constexpr int kChannelSlots = 4;

enum class PlanRow { Narrow, Wide10, Wide20 };  // 3 or 5 MHz, 10 MHz, 20 MHz

struct BandPlan {
  std::array<Channel, kChannelSlots> narrow;  // 3 and 5 MHz
  std::array<Channel, kChannelSlots> wide10;  // last two slots hold 0
  Channel wide20;
};

inline constexpr std::array<BandPlan, 3> kChannelPlan{{
    {{{{8085, "808"}, {8135, "813"}, {8185, "818"}, {8235, "823"}}},
     {{{8110, "811"}, {8210, "821"}, {0, ""}, {0, ""}}},
     {8160, "816"}},
    {{{{14304, "1430"}, {14354, "1435"}, {14404, "1440"}, {14454, "1445"}}},
     {{{14329, "1432"}, {14429, "1442"}, {0, ""}, {0, ""}}},
     {14379, "1437"}},
    {{{{24115, "2411"}, {24315, "2431"}, {24515, "2451"}, {24715, "2471"}}},
     {{{24215, "2421"}, {24615, "2461"}, {0, ""}, {0, ""}}},
     {24415, "2441"}},
}};

// Row for a bandwidth: 3 or 5 narrow, 10 wide10, anything else the 20 MHz centre.
PlanRow PlanRowFor(int bandwidthMHz);

// The channels a row offers (4, 2 or 1 of them). `band` must be 1, 2 or 3.
std::span<const Channel> PlanChannels(int band, PlanRow row);

// The channel a fixed-frequency list index stands for. The 20 MHz row yields its centre for
// any index. Outside the plan (band not 1 to 3, an index outside the row's four slots) it
// yields {0, ""}, the same as the 10 MHz row's empty slots.
Channel ChannelAt(int band, int bandwidthMHz, int index);
inline int ChannelValue(int band, int bandwidthMHz, int index) {
  return ChannelAt(band, bandwidthMHz, index).value;
}

}  // namespace tolvane
