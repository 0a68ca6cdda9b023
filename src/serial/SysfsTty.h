#pragma once

#include <string>

namespace tolvane {

struct UsbIdentity {
  std::string manufacturer;
  std::string product;
  std::string usbId;  // "vvvv:pppp"; empty when the device is not on USB
};

// What sysfs tells about one terminal device, found by its device number under
// <root>/dev/char/<major>:<minor>, so links and aliases in /dev lead to the same entry.
// Everything reads as unknown when sysfs has no entry for the device.
class SysfsTty {
 public:
  static SysfsTty ForDevice(const std::string& sysfsRoot, unsigned major, unsigned minor);

  // A serial-core port whose type is 0 has no hardware behind it (the legacy ttyS
  // placeholders); opening one only fails.
  bool ReportsNoHardware() const;

  // The USB device the terminal hangs off, found by walking up from its parent device.
  UsbIdentity ReadUsbIdentity() const;

 private:
  SysfsTty(std::string devicesDir, std::string classDir)
      : devicesDir_(std::move(devicesDir)), classDir_(std::move(classDir)) {}

  std::string devicesDir_;  // resolved <root>/devices: the walk never leaves it
  std::string classDir_;    // resolved class device directory; empty when unknown
};

}  // namespace tolvane
