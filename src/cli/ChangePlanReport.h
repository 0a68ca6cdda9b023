#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/CommandReport.h"
#include "cli/SettingWords.h"

namespace tolvane::cli {

struct LinkOptions;

// `apply --dry-run`: reads the module `link` names and reports, for each of `choices`, whether
// apply would leave it or send it (as WriteSettings decides), in text or as JSON. Sends no
// setting. Exit status 0, 1 when the module cannot be read, 2 when apply would refuse a value.
CommandReport PlanOnModule(std::string_view command, const LinkOptions& link,
                           const std::vector<SettingChoice>& choices, bool json);

// A setting's value as a report prints it: "unknown" when not known, an encryption code
// masked unless `withKey`.
std::string ShownOrUnknown(std::string_view key, const std::string& value, bool withKey);

// The same for a JSON document: null when not known.
nlohmann::ordered_json ShownOrNull(std::string_view key, const std::string& value, bool withKey);

// The JSON document for a module that did not answer: {"answered": false, "error": ...}.
std::string UnansweredJson(int com, int baud, const std::string& error);

}  // namespace tolvane::cli
