/*
 * Turns a Profile into JSON text and writes it out whole. SaveProfile looks at the settings
 * themselves to decide how secret the file must be.
 */
#include "cli/files/Profile.h"

#include <nlohmann/json.hpp>

namespace tolvane::cli {
namespace {

using json = nlohmann::ordered_json;

}  // namespace

bool Profile::holdsKey() const {
  for (const SettingChoice& setting : settings) {
    // A key setting that says encryption is off gives no code away.
    if (IsCodeSetting(setting.key) && setting.value != kKeyOff) return true;
  }
  return false;
}

std::string ProfileText(const Profile& profile) {
  json settings = json::object();
  for (const SettingChoice& setting : profile.settings) settings[setting.key] = setting.value;
  json document = {{"format", kProfileFormat},
                   {"schema", kProfileSchema},
                   {"model", profile.model},
                   {"version", profile.version},
                   {"settings", settings}};
  // Written only when true; on loading, a missing field leaves it false.
  if (profile.keyOmitted) document["keyOmitted"] = true;
  return document.dump(2) + "\n";
}

bool SaveProfile(const Profile& profile, const std::string& path, FileSecrecy secrecy,
                 std::string& error) {
  // Secrecy is only ever raised: a code overrides Plain, while MayHoldCode from the caller stays
  // even without one.
  const FileSecrecy needed = profile.holdsKey() ? FileSecrecy::MayHoldCode : secrecy;
  return WriteWholeFile(path, ProfileText(profile), needed, error);
}

}  // namespace tolvane::cli
