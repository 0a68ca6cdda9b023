#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/platform/OutputFile.h"
#include "cli/words/SettingWords.h"

namespace tolvane::cli {

// A module's settings kept in a JSON file, to be applied to this or another module:
//   {"format": "tolvane-profile", "schema": 1, "model": "standard", "version": "...",
//    "settings": {"power": "Middle", "band": "2.4GHz", ..., "mode": "p2p"}}
// Values are written as `set` takes them. The encryption code is only kept when asked for;
// otherwise a module with encryption on leaves "key" out and says so ("keyOmitted": true).
// A working mode the unit does not have is left out.
inline constexpr int kProfileSchema = 1;
inline constexpr const char* kProfileFormat = "tolvane-profile";

struct Profile {
  std::string model;
  std::string version;
  std::vector<SettingChoice> settings;
  bool keyOmitted = false;
  bool holdsKey() const;
};

// The path that stands for standard input or output instead of a file.
inline constexpr std::string_view kStandardStream = "-";

// The profile as its file holds it.
std::string ProfileText(const Profile& profile);

// Writes `profile` to `path` whole, as a file of `secrecy` (OutputFile.h); one holding an
// encryption code always as a file that may hold it. False with `error` on failure.
bool SaveProfile(const Profile& profile, const std::string& path, FileSecrecy secrecy,
                 std::string& error);

// Reads and checks a profile: its format, a schema this program knows, every value, and no
// name given twice in one object. `path` "-" reads it from standard input, with the same
// limit on its size.
std::optional<Profile> LoadProfile(const std::string& path, std::string& error);

}  // namespace tolvane::cli
