/*
 * Turns a module readout into a profile and saves it as JSON. Only known settings are carried
 * over, and an encryption code is left out, with a mark saying so, unless the caller asks for it.
 * Whether a code is held then decides how private the written file is.
 */
#include "cli/Profile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "cli/Printable.h"

#include "cli/PrivateFile.h"

namespace tolvane::cli {
namespace {

using json = nlohmann::ordered_json;

}  // namespace

bool Profile::holdsKey() const {
  for (const SettingChoice& setting : settings) {
    if (setting.key == kKeyWord && setting.value != kKeyOff) return true;
  }
  return false;
}

Profile ProfileFromReadout(const ModuleReadout& readout, bool withKey) {
  Profile profile;
  profile.model = readout.model;
  // The version is the module's bytes; the profile is JSON, so it holds them as valid UTF-8.
  profile.version = ValidUtf8(readout.version);
  for (const SettingReport& setting : readout.settings) {
    // Unknown and unsupported settings are dropped without a mark in the profile.
    if (setting.status != SettingStatus::Known) continue;
    if (setting.key == kKeyWord && setting.value != kKeyOff && !withKey) {
      profile.keyOmitted = true;
      continue;
    }
    profile.settings.push_back({setting.key, setting.value});
  }
  return profile;
}

std::string ProfileText(const Profile& profile) {
  json settings = json::object();
  for (const SettingChoice& setting : profile.settings) settings[setting.key] = setting.value;
  json document = {{"format", kProfileFormat},
                   {"schema", kProfileSchema},
                   {"model", profile.model},
                   {"version", profile.version},
                   {"settings", settings}};
  if (profile.keyOmitted) document["keyOmitted"] = true;
  // dump throws on invalid UTF-8 by default, which is why ProfileFromReadout converts the version
  // beforehand.
  return document.dump(2) + "\n";
}

bool SaveProfile(const Profile& profile, const std::string& path, std::string& error) {
  // A key setting of "off" is no secret, so such a profile gets the shared mode.
  return WriteFileAtomically(path, ProfileText(profile),
                             profile.holdsKey() ? kPrivateMode : kSharedMode, error);
}

}  // namespace tolvane::cli
