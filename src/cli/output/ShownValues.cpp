/*
 * Treats an empty value as not known and answers "unknown" or null for it, so ShownValue, which
 * masks the encryption code, is called only with a real value.
 */
#include "cli/output/ShownValues.h"

#include "cli/words/SettingWords.h"

namespace tolvane::cli {

std::string ShownOrUnknown(std::string_view key, const std::string& value, bool withKey) {
  return value.empty() ? std::string("unknown") : ShownValue(key, value, withKey);
}

nlohmann::ordered_json ShownOrNull(std::string_view key, const std::string& value, bool withKey) {
  return value.empty() ? nlohmann::ordered_json()
                       : nlohmann::ordered_json(ShownValue(key, value, withKey));
}

}  // namespace tolvane::cli
