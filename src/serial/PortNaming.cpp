#include "serial/PortNaming.h"

#include <array>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "serial/PortDirectory.h"

namespace tolvane {
namespace {

constexpr int kNumbersPerFamily = 256;
constexpr std::array<std::string_view, 5> kTableFamilies{"ttyS", "ttyUSB", "ttyACM", "ttyAMA",
                                                         "rfcomm"};

// A link's target as a usable path: relative targets are relative to the link's directory.
std::string ReadLinkTarget(const std::string& directory, const std::string& linkPath) {
  std::vector<char> target(4096);
  const ssize_t length = ::readlink(linkPath.c_str(), target.data(), target.size());
  if (length <= 0 || static_cast<size_t>(length) >= target.size()) return {};
  std::string result(target.data(), static_cast<size_t>(length));
  if (result.front() != '/') result = directory + "/" + result;
  return result;
}

// What `comN` in the directory maps to: a symlink gives its target, anything else (a device
// node placed there by the user) stands for itself. Empty when there is no such entry.
std::string DirectoryEntryPath(const std::string& directory, int number) {
  const std::string entry = directory + "/com" + std::to_string(number);
  struct stat st {};
  if (::lstat(entry.c_str(), &st) != 0) return {};
  if (S_ISLNK(st.st_mode)) return ReadLinkTarget(directory, entry);
  return entry;
}

}  // namespace

std::string TableDeviceName(int number) {
  if (number < 1) return {};
  const int index = number - 1;
  const size_t family = static_cast<size_t>(index / kNumbersPerFamily);
  if (family >= kTableFamilies.size()) return {};
  return std::string(kTableFamilies[family]) + std::to_string(index % kNumbersPerFamily);
}

std::string ComDevicePath(const PortLocations& where, int number, bool useDirectory) {
  if (number < 1 || number > kMaxComNumber) return {};
  if (useDirectory) {
    // A link takes precedence over the table even when it leads nowhere: the user said so.
    if (std::string linked = DirectoryEntryPath(where.portDirectory, number); !linked.empty()) {
      return linked;
    }
  }
  const std::string name = TableDeviceName(number);
  if (name.empty()) return {};
  return where.deviceRoot + "/" + name;
}

std::string DevicePathFor(const PortLocations& where, int number) {
  return ComDevicePath(where, number, IsTrustedPortDirectory(where.portDirectory));
}

}  // namespace tolvane
