#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "module-sim/ModuleSettings.h"

namespace tolvane {

// The module's command interpreter: configuration mode, the read and set commands, and the
// settings they read and change. Pure logic: no time, no line, no faults.
class ModuleResponder {
 public:
  explicit ModuleResponder(ModuleSettings settings) : settings_(std::move(settings)) {}

  // The answer to one framed command; empty when the module answers nothing.
  std::string Answer(std::string_view command);

  const ModuleSettings& settings() const { return settings_; }
  void SetSettings(ModuleSettings settings) { settings_ = std::move(settings); }
  bool configMode() const { return configMode_; }
  // A power cycle: configuration mode is left, the settings are kept.
  void Restart() { configMode_ = false; }

 private:
  std::string ConfigAnswer(std::string_view command);
  std::string ReadAnswer(std::string_view command) const;
  std::string SetAnswer(std::string_view name, std::string_view argument);

  bool SetPower(std::string_view argument);
  bool SetBand(std::string_view argument);
  bool SetUartBaud(std::string_view argument);
  bool SetKey(std::string_view argument);
  bool SetBandwidth(std::string_view argument);
  bool SetHopping(std::string_view argument);
  std::string SetWorkMode(std::string_view argument);

  // Band or bandwidth changed under a fixed channel: keep its position in the new plan row.
  void MoveFixedChannel(int oldBand, int oldBandwidthCode);

  std::string WorkModeReadAnswer() const;

  ModuleSettings settings_;
  bool configMode_ = false;
};

}  // namespace tolvane
