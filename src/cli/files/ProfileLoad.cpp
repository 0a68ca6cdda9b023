#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <vector>

#include "cli/files/Profile.h"
#include "cli/platform/ProfileSource.h"

// Reading a profile: whatever the file holds, a wrong field is named and nothing is thrown.
namespace tolvane::cli {
namespace {

using json = nlohmann::ordered_json;

constexpr size_t kMaxProfileBytes = 64 * 1024;  // a profile is well under 1 KiB

std::string TooLarge(const std::string& name) {
  return name + " is larger than a profile can be (" + std::to_string(kMaxProfileBytes / 1024) +
         " KiB)";
}

// The profile's text when its source is of a sane size.
std::optional<std::string> ReadProfileText(const std::string& path, bool fromInput,
                                           std::string& error) {
  std::optional<std::string> text = fromInput ? ReadStandardInputUpTo(kMaxProfileBytes, error)
                                              : ReadRegularFileUpTo(path, kMaxProfileBytes, error);
  if (text && text->size() > kMaxProfileBytes) {
    error = TooLarge(fromInput ? std::string("standard input") : path);
    return std::nullopt;
  }
  return text;
}

// PowerShell 5.1's ">" and Out-File write UTF-16: a byte order mark, or a zero byte beside
// each character of the plain text JSON begins with.
bool IsUtf16(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
  return text.size() >= 2 && (text[0] == '\0' || text[1] == '\0');
}

std::string Utf16Named(const std::string& name) {
  return name +
         " is UTF-16 text, as PowerShell 5.1's \">\" writes it; a profile is UTF-8: let save "
         "write it, or use Out-File -Encoding utf8";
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

// Watches a parse for a name given twice in one object: the parser itself would keep the
// last, and a profile that says two things of one setting says nothing clear.
class DuplicateNames {
 public:
  bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        objects_.push_back({lastName_, {}});
        break;
      case json::parse_event_t::object_end:
        if (!objects_.empty()) objects_.pop_back();
        break;
      case json::parse_event_t::key:
        Take(parsed.get<std::string>());
        break;
      default:
        break;
    }
    return true;
  }

  // `"power" is given twice in "settings"`; empty when no name was.
  const std::string& found() const { return found_; }

 private:
  struct Object {
    std::string name;  // the name it is the value of; empty at the top
    std::set<std::string> names;
  };

  void Take(const std::string& name) {
    lastName_ = name;
    if (objects_.empty() || !found_.empty()) return;
    Object& object = objects_.back();
    if (object.names.insert(name).second) return;
    found_ = "\"" + name + "\" is given twice" +
             (object.name.empty() ? std::string() : " in \"" + object.name + "\"");
  }

  std::vector<Object> objects_;
  std::string lastName_;
  std::string found_;
};

}  // namespace

std::optional<Profile> LoadProfile(const std::string& path, std::string& error) {
  const bool fromInput = path == kStandardStream;
  const std::optional<std::string> text = ReadProfileText(path, fromInput, error);
  if (!text) return std::nullopt;
  // Errors below name where the profile came from.
  const std::string name = fromInput ? std::string("standard input") : path;
  if (IsUtf16(*text)) {
    error = Utf16Named(name);
    return std::nullopt;
  }
  DuplicateNames duplicates;
  const json document = json::parse(*text, std::ref(duplicates), false);
  if (document.is_discarded()) {
    error = name + " is not JSON";
    return std::nullopt;
  }
  if (!duplicates.found().empty()) {
    error = name + ": " + duplicates.found();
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
