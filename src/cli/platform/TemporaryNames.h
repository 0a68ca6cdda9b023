#pragma once

#include <string>
#include <string_view>

namespace tolvane::cli {

// The names an output file is written under before it takes its path's place:
// ".profile.json.tolvane-4711.tmp" beside "profile.json", for process 4711. A run that was
// killed leaves one behind; the next run finds it by its form and its owner's death.
class TemporaryNames {
 public:
  // `separators`: the characters that end a directory in a path on this system.
  explicit TemporaryNames(std::string_view separators) : separators_(separators) {}

  // ".profile.json.tolvane-": what every temporary name beside `path` starts with.
  std::string Start(const std::string& path) const;
  // The temporary name (without its directory) beside `path` for process `pid`.
  std::string Leaf(const std::string& path, unsigned long pid) const;
  // The process `leaf` names as a temporary name beside `path`; 0 when it is no such name.
  unsigned long Owner(std::string_view leaf, const std::string& path) const;

 private:
  std::string_view separators_;
};

}  // namespace tolvane::cli
