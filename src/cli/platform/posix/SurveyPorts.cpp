/*
 * Lists the serial ports with their USB identity and whether each can be used. Each COM number is
 * located, checked and described first; the device numbers gathered on the way then feed a single
 * search for holders. Availability is judged last, because it needs that search's result.
 */
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "cli/platform/PortSurvey.h"
#include "cli/platform/posix/PortHolderCheck.h"
#include "serial/PortDirectory.h"
#include "serial/PortHolders.h"
#include "serial/PortNaming.h"
#include "serial/SysfsTty.h"

namespace tolvane::cli {

std::vector<SurveyedPort> SurveyPorts(const PortLocations& where, std::string* directoryProblem) {
  const PortDirectory directory = PortDirectory::Open(where);
  if (directoryProblem != nullptr) *directoryProblem = directory.Problem();
  // `found` and `devices` grow together and share an index, which the last loop relies on.
  // `present` may be shorter: it takes existing devices only.
  std::vector<SurveyedPort> found;
  std::vector<ComDevice> devices;
  std::vector<PortHolders::Device> present;
  for (int number = 1; number <= kMaxComNumber; ++number) {
    ComDevice device = LocateCom(where, directory, number);
    if (device.Empty()) continue;
    const bool linked = device.atFd != AT_FDCWD;  // an entry of the port directory
    struct stat st {};
    const bool exists =
        ::fstatat(device.atFd, device.name.c_str(), &st, 0) == 0 && S_ISCHR(st.st_mode);
    // A port directory entry whose device is missing stays in the list, with its number and path
    // but no USB identity.
    if (!exists && !linked) continue;  // the table names far more devices than exist
    SurveyedPort port;
    port.info.number = number;
    port.info.devicePath = device.shown;
    port.linked = linked;
    if (exists) {
      const SysfsTty sysfs =
          SysfsTty::ForDevice(where.sysfsRoot, major(st.st_rdev), minor(st.st_rdev));
      // Leaving here, before anything is pushed, keeps the lists in step.
      if (sysfs.ReportsNoHardware()) continue;
      UsbIdentity usb = sysfs.ReadUsbIdentity();
      port.info.manufacturer = std::move(usb.manufacturer);
      port.info.product = std::move(usb.product);
      port.info.usbId = std::move(usb.usbId);
      present.push_back({st.st_rdev, ResolvedDevicePath(device)});
    }
    found.push_back(std::move(port));
    devices.push_back(std::move(device));
  }
  // One search of the processes for every port, as the dialog's enumeration makes it.
  const PortHolders holders = PortHolders::Find(present);
  for (size_t i = 0; i < found.size(); ++i)
    found[i].availability = CheckPort(where, devices[i], holders);
  return found;
}

std::string PortNamingHelp() {
  return "Ports are named by COM number (com257 is /dev/ttyUSB0; see the README).";
}

}  // namespace tolvane::cli
