#include "cli/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "cli/Printable.h"

namespace tolvane::cli {
namespace {

using json = nlohmann::ordered_json;

bool WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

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

  const bool secret = profile.holdsKey();
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644);
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // An existing file keeps its mode on open: a code must not stay readable by others.
  bool ok = !secret || ::fchmod(fd, 0600) == 0;
  ok = ok && WriteAll(fd, text);
  const int writeError = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) error = "cannot write " + path + ": " + std::strerror(writeError);
  return ok;
}

}  // namespace tolvane::cli
