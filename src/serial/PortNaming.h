#pragma once

#include <string>

#include "serial/SerialPort.h"

namespace tolvane {

// The device path of COM `number`: a link `comN` in the port directory when `useDirectory` and
// one is there, else the fixed table under the device root; empty when neither maps it.
// Callers check the directory's trust once and pass the answer, so a scan over every number
// does not repeat it.
std::string ComDevicePath(const PortLocations& where, int number, bool useDirectory);

// The fixed table alone: COM1-256 ttyS0-255, COM257-512 ttyUSB0-255, COM513-768 ttyACM0-255,
// COM769-1024 ttyAMA0-255, COM1025-1280 rfcomm0-255. Empty above that.
std::string TableDeviceName(int number);

}  // namespace tolvane
