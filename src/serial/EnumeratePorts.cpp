#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "serial/PortDirectory.h"
#include "serial/PortHandle.h"
#include "serial/PortNaming.h"
#include "serial/SerialPort.h"
#include "serial/SysfsTty.h"

namespace tolvane {
namespace {

// Only character devices can be serial ports; anything else is passed over without an open.
bool IsCharacterDevice(const std::string& path, struct stat& st) {
  return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

using NameSet = std::unordered_set<std::string>;

// The names in `directory`, read once, so that a scan over every number looks up only what is
// there instead of making system calls for every number. None when the directory cannot be
// read: then every path is asked for itself.
std::optional<NameSet> ListNames(const std::string& directory) {
  DIR* dir = directory.empty() ? nullptr : ::opendir(directory.c_str());
  if (dir == nullptr) return std::nullopt;
  NameSet names;
  while (const dirent* entry = ::readdir(dir)) names.insert(entry->d_name);
  ::closedir(dir);
  return names;
}

bool MayHold(const std::optional<NameSet>& listing, const std::string& name) {
  return !listing || listing->count(name) != 0;  // unlisted: ask the path itself
}

PortInfo Describe(int number, const std::string& path, const SysfsTty& sysfs) {
  UsbIdentity usb = sysfs.ReadUsbIdentity();
  return PortInfo{number, path, std::move(usb.manufacturer), std::move(usb.product),
                  std::move(usb.usbId)};
}

}  // namespace

std::vector<PortInfo> EnumeratePorts(const PortLocations& where, EnumerateStats* stats) {
  const bool useDirectory = IsTrustedPortDirectory(where.portDirectory);
  const std::optional<NameSet> linked =
      useDirectory ? ListNames(where.portDirectory) : std::optional<NameSet>(NameSet{});
  const std::optional<NameSet> devices = ListNames(where.deviceRoot);
  EnumerateStats counted;
  std::vector<PortInfo> found;
  for (int number = 1; number <= kMaxComNumber; ++number) {
    if (!MayHold(linked, "com" + std::to_string(number)) &&
        !MayHold(devices, TableDeviceName(number))) {
      continue;  // neither a link nor a table device by that name
    }
    const std::string path = ComDevicePath(where, number, useDirectory);
    struct stat st {};
    if (path.empty() || !IsCharacterDevice(path, st)) continue;
    const SysfsTty sysfs = SysfsTty::ForDevice(where.sysfsRoot, major(st.st_rdev), minor(st.st_rdev));
    if (sysfs.ReportsNoHardware()) continue;
    // The same exclusive open as OpenPort, so "in use" means the same thing here; the port is
    // left unconfigured and closed again at once.
    ++counted.openAttempts;
    if (!PortHandle::OpenExclusive(path).Valid()) continue;
    found.push_back(Describe(number, path, sysfs));
  }
  if (stats != nullptr) *stats = counted;
  return found;
}

}  // namespace tolvane
