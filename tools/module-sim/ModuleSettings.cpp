/*
 * Holds the fixed facts about the simulated module models and the range checks on a module's
 * settings. Lookups by model go through one table, while the limits on channels, bandwidths and
 * UART rates come from the firmware tables. SettingsProblem runs its checks in a fixed order and
 * reports the first that fails, so a later check can rely on the earlier ones.
 */
#include "module-sim/ModuleSettings.h"

#include <algorithm>
#include <array>
#include <span>

#include "module-sim/FirmwareTables.h"

namespace tolvane {

namespace {

struct ModelInfo {
  ModuleModel model;
  std::string_view name;
  std::string_view version;
  std::string_view encryptionOff;  // the code AT^SKEY takes for "off" and AT^GKEY shows then
};

constexpr std::array<ModelInfo, 4> kModels{{
    {ModuleModel::Standard, "standard", "TLV-A200 V2.3.7", "9174"},
    {ModuleModel::Compact, "compact", "TLV-Q386 V1.0.4", "7958"},
    {ModuleModel::Ground, "ground", "TLV-G120 V2.1.5", "9174"},
    {ModuleModel::Legacy, "legacy", "TLV-A100 V1.6.2", "9174"},
}};

// A model without a row gets the first one, Standard, so the reference always points into kModels.
const ModelInfo& InfoFor(ModuleModel model) {
  for (const ModelInfo& info : kModels) {
    if (info.model == model) return info;
  }
  return kModels[0];
}

bool IsSixDigitKey(std::string_view key) {
  if (key.size() != 6) return false;
  if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  return key[0] != '0';  // six digits with no leading zero: 100000..999999
}

}  // namespace

std::string_view ModelName(ModuleModel model) { return InfoFor(model).name; }

// The match is exact, case included: "ground" gives Ground, "Ground" gives nullopt.
std::optional<ModuleModel> ModelFromName(std::string_view name) {
  for (const ModelInfo& info : kModels) {
    if (info.name == name) return info.model;
  }
  return std::nullopt;
}

std::string_view VersionText(ModuleModel model) { return InfoFor(model).version; }

std::string_view EncryptionOffCodeFor(ModuleModel model) { return InfoFor(model).encryptionOff; }

bool IsPlanChannel(int band, int bandwidthCode, int value) {
  const std::span<const int> row = firmware::ChannelRow(band, bandwidthCode);
  return std::find(row.begin(), row.end(), value) != row.end();
}

std::string SettingsProblem(const ModuleSettings& s) {
  if (s.power < 1 || s.power > 3) return "power must be 1, 2 or 3";
  if (s.band < 1 || s.band > 3) return "band must be 1 (800 MHz), 2 (1.4 GHz) or 3 (2.4 GHz)";
  if (firmware::BandwidthMHz(s.bandwidthCode) == 0) {
    return "bandwidth code must be 1, 2, 3 or 5 (3, 5, 10 or 20 MHz)";
  }
  if (!firmware::IsUartRate(s.uartBaud)) {
    return "UART baud must be one of 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000";
  }
  if (!s.key.empty() && !IsSixDigitKey(s.key)) {
    return "the encryption code must be six digits, 100000 to 999999";
  }
  // Band and bandwidth code have passed their checks by now, so the plan row is looked up with
  // valid values only. While hopping, fixedChannel is not looked at and may hold anything.
  if (s.fixedMode && !IsPlanChannel(s.band, s.bandwidthCode, s.fixedChannel)) {
    return "the fixed channel must be one of the channel plan for the band and bandwidth";
  }
  if (s.workMode < 1 || s.workMode > 3) return "working mode must be 1, 2 or 3";
  return {};
}

}  // namespace tolvane
