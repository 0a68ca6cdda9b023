#pragma once

#include <string>
#include <vector>

// What the system's device information (SetupAPI) says about the COM ports of devices that
// are present: the device's "PortName" gives the COM number.
namespace tolvane::win32 {

struct ComDevice {
  int number = 0;
  std::string friendlyName;  // empty where the device has none
  std::string manufacturer;  // empty where the device has none
  std::string usbId;         // "0403:6001", or empty for a device that is no USB one
};

// The present devices of the Ports class and those offering the COM port interface, one per
// COM number (the first found), in no particular order. None where the system keeps no
// device information (Wine lists none for the COM ports of its prefix).
std::vector<ComDevice> PresentComDevices();

}  // namespace tolvane::win32
