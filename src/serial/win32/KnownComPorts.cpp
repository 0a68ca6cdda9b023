#include "serial/win32/KnownComPorts.h"

#include <algorithm>

#include "serial/SerialPort.h"
#include "serial/win32/ComDevices.h"
#include "serial/win32/DeviceMap.h"

namespace tolvane::win32 {

namespace {

// A port that opens, or whose open is refused, has a device behind it; one that is absent
// or fails otherwise is listed only if the device map names it.
bool DeviceAnswers(const ComProbe& probe) {
  return probe.result == ComOpenResult::Opens || probe.result == ComOpenResult::InUse ||
         probe.result == ComOpenResult::AccessDenied;
}

void AddDeviceInformation(KnownComPort& port, const std::vector<ComDevice>& devices) {
  const auto device = std::find_if(devices.begin(), devices.end(),
                                   [&port](const ComDevice& d) { return d.number == port.number; });
  if (device == devices.end()) return;
  port.friendlyName = device->friendlyName;
  port.manufacturer = device->manufacturer;
  port.usbId = device->usbId;
}

}  // namespace

std::vector<KnownComPort> KnownComPorts() {
  const std::vector<int> mapped = ComNumbersFromDeviceMap(ReadDeviceMap());
  const std::vector<ComDevice> devices = PresentComDevices();
  std::vector<KnownComPort> known;
  for (int number = 1; number <= kMaxComNumber; ++number) {
    KnownComPort port;
    port.number = number;
    port.inDeviceMap = std::binary_search(mapped.begin(), mapped.end(), number);
    port.probe = ProbeComOpen(number);
    if (!port.inDeviceMap && !DeviceAnswers(port.probe)) continue;
    AddDeviceInformation(port, devices);
    known.push_back(std::move(port));
  }
  return known;
}

}  // namespace tolvane::win32
