#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "serial/PortDirectory.h"
#include "serial/PortHandle.h"
#include "serial/PortHolders.h"
#include "serial/PortInUse.h"
#include "serial/PortNaming.h"
#include "serial/SerialPort.h"
#include "serial/SysfsTty.h"

namespace tolvane {
namespace {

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

// A port that exists and has hardware behind it, not yet known to be free.
struct Candidate {
  int number;
  ComDevice device;
  dev_t rdev;
  std::string ownPath;  // the device's own path
  SysfsTty sysfs;
};

std::optional<Candidate> Consider(const PortLocations& where, const PortDirectory& directory,
                                  int number) {
  ComDevice device = LocateCom(where, directory, number);
  struct stat st {};
  // Only character devices can be serial ports, and only those this user may open both ways
  // are worth the search for their holders; anything else is passed over without an open.
  if (device.Empty() || ::fstatat(device.atFd, device.name.c_str(), &st, 0) != 0 ||
      !S_ISCHR(st.st_mode) ||
      ::faccessat(device.atFd, device.name.c_str(), R_OK | W_OK, AT_EACCESS) != 0) {
    return std::nullopt;
  }
  SysfsTty sysfs = SysfsTty::ForDevice(where.sysfsRoot, major(st.st_rdev), minor(st.st_rdev));
  if (sysfs.ReportsNoHardware()) return std::nullopt;
  std::string ownPath = ResolvedDevicePath(device);
  return Candidate{number, std::move(device), st.st_rdev, std::move(ownPath), std::move(sysfs)};
}

PortInfo Describe(const Candidate& port) {
  UsbIdentity usb = port.sysfs.ReadUsbIdentity();
  return PortInfo{port.number, port.device.shown, std::move(usb.manufacturer),
                  std::move(usb.product), std::move(usb.usbId)};
}

}  // namespace

std::vector<PortInfo> EnumeratePorts(const PortLocations& where, EnumerateStats* stats) {
  const PortDirectory directory = PortDirectory::Open(where);
  const std::optional<NameSet> linked = directory.Trusted() ? directory.Names() : NameSet{};
  const std::optional<NameSet> devices = ListNames(where.deviceRoot);
  std::vector<Candidate> candidates;
  for (int number = 1; number <= kMaxComNumber; ++number) {
    if (!MayHold(linked, "com" + std::to_string(number)) &&
        !MayHold(devices, TableDeviceName(number))) {
      continue;  // neither a link nor a table device by that name
    }
    if (std::optional<Candidate> port = Consider(where, directory, number)) {
      candidates.push_back(std::move(*port));
    }
  }

  // One search of the processes for all candidates: its cost does not grow with their number.
  std::vector<PortHolders::Device> rdevs;
  for (const Candidate& port : candidates) rdevs.push_back({port.rdev, port.ownPath});
  const PortHolders holders = PortHolders::Find(rdevs);

  EnumerateStats counted;
  counted.processesSearched = holders.stats().processes;
  counted.descriptorsSearched = holders.stats().descriptors;
  std::vector<PortInfo> found;
  for (const Candidate& port : candidates) {
    if (ClaimedElsewhere(where, port.device.shown, port.ownPath, port.rdev, holders).Claimed()) {
      continue;
    }
    // The same exclusive open as OpenPort, so "in use" means the same thing here; the port is
    // left unconfigured and closed again at once.
    ++counted.openAttempts;
    if (!PortHandle::OpenExclusive(port.device.atFd, port.device.name).Valid()) continue;
    found.push_back(Describe(port));
  }
  if (stats != nullptr) *stats = counted;
  return found;
}

}  // namespace tolvane
