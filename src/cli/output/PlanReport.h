#pragma once

#include <string_view>
#include <vector>

#include "cli/output/Report.h"
#include "cli/session/ModuleReadout.h"
#include "cli/words/SettingWords.h"

namespace tolvane::cli {

// `apply --dry-run`: for each of `choices`, whether apply would leave it or send it to the
// module `read` found (as a write decides), in text and as JSON. Exit status 0; 1 when the
// module could not be read; 2 when apply would refuse a value.
Report PlanReport(std::string_view command, const PortReadout& read, const PortId& port, int baud,
                  const std::vector<SettingChoice>& choices, bool withKey);

}  // namespace tolvane::cli
