#pragma once

#include <string>
#include <vector>

#include "cli/session/ModuleReadout.h"
#include "cli/words/SettingWords.h"

namespace tolvane::cli {

// One chosen setting as a write finds it before sending anything.
struct PlannedSetting {
  SettingChoice choice;
  std::string before;    // as read; empty when unknown
  bool differs = false;  // the module's value is another one, or unknown
  bool send = false;     // differs, or is a fixed channel that a band or bandwidth change moves
};

struct ChangePlan {
  std::string problem;  // a value that does not fit the module: nothing is sent at all
  std::vector<PlannedSetting> settings;  // in the order they would be sent
};

// What a write sends for `choices` to the module `before` shows, decided without sending
// anything: a channel is checked against the band and bandwidth that will be in force; band
// and bandwidth go first (the channel list depends on them), the UART rate last.
ChangePlan PlanChanges(const ModuleReadout& before, const std::vector<SettingChoice>& choices);

// The value of `key` a readout knows; empty when it does not.
std::string KnownValue(const ModuleReadout& readout, std::string_view key);

}  // namespace tolvane::cli
