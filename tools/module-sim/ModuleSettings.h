#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the simulated module remembers: its seven settings and which kind of unit it is.
namespace tolvane {

enum class ModuleModel {
  Standard,  // air unit, full feature set
  Compact,   // "Q386": band fixed, own encryption-off code, "UART1" baud answer
  Ground,    // ground unit: working-mode commands answer "KTZ"
  Legacy,    // older air unit: working-mode commands answer "UNSUPPORT"
};

std::string_view ModelName(ModuleModel model);  // "standard", "compact", "ground", "legacy"
std::optional<ModuleModel> ModelFromName(std::string_view name);

// The text after "^GVER:" in the version answer.
std::string_view VersionText(ModuleModel model);

// "7958" for the compact model, "9174" for every other.
std::string_view EncryptionOffCodeFor(ModuleModel model);

// The library keeps these as given (tests may want a module that reports odd values); the
// executable checks its flags against the module's real ranges.
struct ModuleSettings {
  ModuleModel model = ModuleModel::Standard;
  int power = 2;           // 1..3
  int band = 3;            // 1 = 800 MHz, 2 = 1.4 GHz, 3 = 2.4 GHz
  int bandwidthCode = 5;   // wire code: 1, 2, 3, 5 = 3, 5, 10, 20 MHz
  int uartBaud = 115200;   // one of firmware::kUartRates
  std::string key{};       // empty: encryption off; otherwise the six-digit code
  bool fixedMode = false;  // false: hopping
  int fixedChannel = 0;    // channel centre in 100 kHz units, used when fixedMode
  int workMode = 1;        // 1 point to point, 2 repeater "Tx", 3 repeater "Repeater"

  bool operator==(const ModuleSettings&) const = default;
};

// Empty when `settings` is something a real module could hold; otherwise why not.
std::string SettingsProblem(const ModuleSettings& settings);

// True when `value` is a channel of the plan row for `band` and bandwidth `bandwidthCode`.
bool IsPlanChannel(int band, int bandwidthCode, int value);

}  // namespace tolvane
