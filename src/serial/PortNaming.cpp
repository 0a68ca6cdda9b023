#include "serial/PortNaming.h"

#include <array>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "serial/PortDirectory.h"
#include "serial/PortInUse.h"

namespace tolvane {
namespace {

constexpr int kNumbersPerFamily = 256;
constexpr std::array<std::string_view, 5> kTableFamilies{"ttyS", "ttyUSB", "ttyACM", "ttyAMA",
                                                         "rfcomm"};

// A link's target as the user would read it: relative targets are relative to the directory.
std::string ShownLinkTarget(const PortDirectory& directory, const std::string& name) {
  std::vector<char> target(4096);
  const ssize_t length = ::readlinkat(directory.Fd(), name.c_str(), target.data(), target.size());
  if (length <= 0 || static_cast<size_t>(length) >= target.size()) return {};
  std::string result(target.data(), static_cast<size_t>(length));
  if (result.front() != '/') result = directory.Path() + "/" + result;
  return result;
}

// What `comN` in the directory maps to: a symlink shows its target, anything else (a device
// node placed there by the user) stands for itself. Empty when there is no such entry.
ComDevice DirectoryEntry(const PortDirectory& directory, int number) {
  const std::string name = "com" + std::to_string(number);
  struct stat st {};
  if (::fstatat(directory.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
  std::string shown =
      S_ISLNK(st.st_mode) ? ShownLinkTarget(directory, name) : directory.Path() + "/" + name;
  if (shown.empty()) return {};
  return ComDevice{std::move(shown), directory.Fd(), name};
}

}  // namespace

std::string TableDeviceName(int number) {
  if (number < 1) return {};
  const int index = number - 1;
  const size_t family = static_cast<size_t>(index / kNumbersPerFamily);
  if (family >= kTableFamilies.size()) return {};
  return std::string(kTableFamilies[family]) + std::to_string(index % kNumbersPerFamily);
}

ComDevice LocateCom(const PortLocations& where, const PortDirectory& directory, int number) {
  if (number < 1 || number > kMaxComNumber) return {};
  if (directory.Trusted()) {
    // An entry takes precedence over the table even when it leads nowhere: the user said so.
    if (ComDevice entry = DirectoryEntry(directory, number); !entry.Empty()) return entry;
  }
  const std::string name = TableDeviceName(number);
  if (name.empty()) return {};
  const std::string path = where.deviceRoot + "/" + name;
  return ComDevice{path, AT_FDCWD, path};
}

std::string ResolvedDevicePath(const ComDevice& device) {
  const int fd = ::openat(device.atFd, device.name.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return {};
  std::string path = OpenFilePath(fd);
  ::close(fd);
  return path;
}

std::string DevicePathFor(const PortLocations& where, int number) {
  return LocateCom(where, PortDirectory::Open(where), number).shown;
}

}  // namespace tolvane
