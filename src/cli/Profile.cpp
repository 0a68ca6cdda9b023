#include "cli/Profile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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
  profile.version = readout.version;
  for (const SettingReport& setting : readout.settings) {
    if (setting.status != SettingStatus::Known) continue;
    if (setting.key == kKeyWord && setting.value != kKeyOff && !withKey) {
      profile.keyOmitted = true;
      continue;
    }
    profile.settings.push_back({setting.key, setting.value});
  }
  return profile;
}

bool SaveProfile(const Profile& profile, const std::string& path, std::string& error) {
  json settings = json::object();
  for (const SettingChoice& setting : profile.settings) settings[setting.key] = setting.value;
  json document = {{"format", kProfileFormat},
                   {"schema", kProfileSchema},
                   {"model", profile.model},
                   {"version", profile.version},
                   {"settings", settings}};
  if (profile.keyOmitted) document["keyOmitted"] = true;
  const std::string text = document.dump(2) + "\n";

  return WriteFileAtomically(path, text, profile.holdsKey() ? kPrivateMode : kSharedMode, error);
}

std::optional<Profile> LoadProfile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  const json document = json::parse(in, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    error = path + " is not JSON";
    return std::nullopt;
  }
  if (document.value("format", std::string()) != kProfileFormat) {
    error = path + " is not a module profile (no \"format\": \"" + kProfileFormat + "\")";
    return std::nullopt;
  }
  const json schema = document.value("schema", json());
  if (!schema.is_number_integer() || schema.get<int>() < 1 || schema.get<int>() > kProfileSchema) {
    error = path + ": profile schema " + schema.dump() + " is not one this program reads (" +
            std::to_string(kProfileSchema) + ")";
    return std::nullopt;
  }
  const json settings = document.value("settings", json());
  if (!settings.is_object()) {
    error = path + ": no \"settings\" object";
    return std::nullopt;
  }
  Profile profile;
  profile.model = document.value("model", std::string());
  profile.version = document.value("version", std::string());
  profile.keyOmitted = document.value("keyOmitted", false);
  for (const std::string_view key : kSettingWords) {
    const auto found = settings.find(std::string(key));
    if (found == settings.end()) continue;
    if (!found->is_string()) {
      error = path + ": " + std::string(key) + " is not a text";
      return std::nullopt;
    }
    std::string why;
    const std::optional<std::string> value = CanonicalValue(key, found->get<std::string>(), why);
    if (!value) {
      error = path + ": " + why;
      return std::nullopt;
    }
    profile.settings.push_back({std::string(key), *value});
  }
  for (const auto& item : settings.items()) {
    if (std::find(kSettingWords.begin(), kSettingWords.end(), item.key()) == kSettingWords.end()) {
      error = path + ": unknown setting \"" + item.key() + "\"";
      return std::nullopt;
    }
  }
  return profile;
}

}  // namespace tolvane::cli
