#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// A setting's value as a report shows it.
namespace tolvane::cli {

// For text: "unknown" when not known, an encryption code masked unless `withKey`.
std::string ShownOrUnknown(std::string_view key, const std::string& value, bool withKey);

// For a JSON document: null when not known.
nlohmann::ordered_json ShownOrNull(std::string_view key, const std::string& value, bool withKey);

}  // namespace tolvane::cli
