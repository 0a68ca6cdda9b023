#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "cli/Profile.h"

// Reading a profile: whatever the file holds, a wrong field is named and nothing is thrown.
namespace tolvane::cli {
namespace {

using json = nlohmann::ordered_json;

constexpr off_t kMaxProfileBytes = 64 * 1024;  // a profile is well under 1 KiB

// Reads to the end, or one byte past the largest profile.
bool ReadAll(int fd, std::string& text) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > static_cast<size_t>(kMaxProfileBytes)) return true;
  }
}

std::string TooLarge(const std::string& name) {
  return name + " is larger than a profile can be (" + std::to_string(kMaxProfileBytes / 1024) +
         " KiB)";
}

// Standard input's text when it is of a sane size: a pipe or a file, read to its end.
std::optional<std::string> ReadInputText(std::string& error) {
  std::string text;
  if (!ReadAll(STDIN_FILENO, text)) {
    error = std::string("cannot read standard input: ") + std::strerror(errno);
  } else if (text.size() > static_cast<size_t>(kMaxProfileBytes)) {
    error = TooLarge("standard input");
  }
  if (!error.empty()) return std::nullopt;
  return text;
}

// The file's text when it is a regular file of a sane size. Opened without waiting, so a FIFO
// at `path` is refused rather than waited on.
std::optional<std::string> ReadProfileText(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  std::string text;
  if (::fstat(fd, &info) != 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    error = path + " is not a regular file";
  } else if (!ReadAll(fd, text)) {
    error = "cannot read " + path + ": " + std::strerror(errno);
  } else if (text.size() > static_cast<size_t>(kMaxProfileBytes)) {
    error = TooLarge(path);
  }
  ::close(fd);
  if (!error.empty()) return std::nullopt;
  return text;
}

// "format" and "schema": the file is a profile this program reads. `why` follows the path.
bool CheckHeader(const json& document, std::string& why) {
  const auto format = document.find("format");
  if (format == document.end() || !format->is_string() || *format != kProfileFormat) {
    why = std::string(" is not a module profile (no \"format\": \"") + kProfileFormat + "\")";
    return false;
  }
  const auto schema = document.find("schema");
  const bool known = schema != document.end() && schema->is_number_integer() &&
                     schema->get<int64_t>() >= 1 && schema->get<int64_t>() <= kProfileSchema;
  if (!known) {
    const std::string shown = schema == document.end() ? "missing" : schema->dump();
    why = ": profile schema " + shown +
          " is not one this program reads (\"schema\": " + std::to_string(kProfileSchema) + ")";
    return false;
  }
  return true;
}

std::string Field(std::string_view name) {
  return ": \"" + std::string(name) + "\" ";
}

bool IsModel(const json& value) {
  if (!value.is_string()) return false;
  const auto& text = value.get_ref<const std::string&>();
  return text == kModelStandard || text == kModelCompact;
}

// The other top-level fields, each of its own type; none this program does not know.
bool ReadFields(const json& document, Profile& profile, std::string& why) {
  for (const auto& item : document.items()) {
    const std::string& name = item.key();
    const json& value = item.value();
    if (name == "format" || name == "schema") continue;
    if (name == "model") {
      if (!IsModel(value)) {
        why = Field(name) + "must be \"" + std::string(kModelStandard) + "\" or \"" +
              std::string(kModelCompact) + "\"";
        return false;
      }
      profile.model = value.get<std::string>();
    } else if (name == "version") {
      if (!value.is_string()) {
        why = Field(name) + "must be a text";
        return false;
      }
      profile.version = value.get<std::string>();
    } else if (name == "keyOmitted") {
      if (!value.is_boolean()) {
        why = Field(name) + "must be true or false";
        return false;
      }
      profile.keyOmitted = value.get<bool>();
    } else if (name != "settings") {
      why = ": unknown field \"" + name + "\"";
      return false;
    }
  }
  return true;
}

bool ReadSettings(const json& settings, Profile& profile, std::string& why) {
  if (!settings.is_object()) {
    why = ": no \"settings\" object";
    return false;
  }
  for (const auto& item : settings.items()) {
    if (std::find(kSettingWords.begin(), kSettingWords.end(), item.key()) == kSettingWords.end()) {
      why = ": unknown setting \"" + item.key() + "\"";
      return false;
    }
  }
  for (const std::string_view key : kSettingWords) {
    const auto found = settings.find(std::string(key));
    if (found == settings.end()) continue;
    if (!found->is_string()) {
      why = ": settings: " + std::string(key) + " is not a text";
      return false;
    }
    std::string invalid;
    const std::optional<std::string> value =
        CanonicalValue(key, found->get<std::string>(), invalid);
    if (!value) {
      why = ": " + invalid;
      return false;
    }
    profile.settings.push_back({std::string(key), *value});
  }
  return true;
}

}  // namespace

std::optional<Profile> LoadProfile(const std::string& path, std::string& error) {
  const bool fromInput = path == kStandardStream;
  const std::optional<std::string> text =
      fromInput ? ReadInputText(error) : ReadProfileText(path, error);
  if (!text) return std::nullopt;
  // Errors below name where the profile came from.
  const std::string name = fromInput ? std::string("standard input") : path;
  const json document = json::parse(*text, nullptr, false);
  if (document.is_discarded()) {
    error = name + " is not JSON";
    return std::nullopt;
  }
  if (!document.is_object()) {
    error = name + " is not a module profile (not a JSON object)";
    return std::nullopt;
  }
  Profile profile;
  std::string why;
  if (!CheckHeader(document, why) || !ReadFields(document, profile, why) ||
      !ReadSettings(document.value("settings", json()), profile, why)) {
    error = name + why;
    return std::nullopt;
  }
  return profile;
}

}  // namespace tolvane::cli
