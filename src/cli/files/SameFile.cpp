#include "cli/files/SameFile.h"

#include <filesystem>
#include <system_error>

namespace tolvane::cli {

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  // Not both there: the places they name, links in the part that exists followed.
  const auto placeA = std::filesystem::weakly_canonical(a, error);
  if (error) return false;
  const auto placeB = std::filesystem::weakly_canonical(b, error);
  return !error && placeA == placeB;
}

}  // namespace tolvane::cli
