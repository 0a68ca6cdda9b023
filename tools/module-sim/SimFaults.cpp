/*
 * Decides whether a command falls under a fault's pattern, for one pattern or a list; an empty
 * pattern matches nothing.
 */
#include "module-sim/SimFaults.h"

#include <algorithm>

namespace tolvane {

bool CommandMatches(std::string_view command, std::string_view pattern) {
  if (pattern.empty()) return false;
  if (command == pattern) return true;
  // Requiring "=" keeps "AT^SFIX" from matching "AT^SFIXED=1".
  return command.size() > pattern.size() && command.substr(0, pattern.size()) == pattern &&
         command[pattern.size()] == '=';
}

bool MatchesAny(std::string_view command, const std::vector<std::string>& patterns) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [command](const std::string& p) { return CommandMatches(command, p); });
}

}  // namespace tolvane
