#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>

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

PortInfo Describe(int number, const std::string& path, const SysfsTty& sysfs) {
  UsbIdentity usb = sysfs.ReadUsbIdentity();
  return PortInfo{number, path, std::move(usb.manufacturer), std::move(usb.product),
                  std::move(usb.usbId)};
}

}  // namespace

std::vector<PortInfo> EnumeratePorts(const PortLocations& where, EnumerateStats* stats) {
  const bool useDirectory = IsTrustedPortDirectory(where.portDirectory);
  EnumerateStats counted;
  std::vector<PortInfo> found;
  for (int number = 1; number <= kMaxComNumber; ++number) {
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
