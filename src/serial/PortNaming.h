#pragma once

#include <string>

#include <fcntl.h>

#include "serial/SerialPort.h"

namespace tolvane {

class PortDirectory;

// Where a COM number leads. `shown` is the device path as the user knows it; the device itself
// is reached as `name` relative to `atFd`: the port directory's handle for an entry there (so
// that a link, and a relative link's target, resolve against the directory that was checked),
// or AT_FDCWD with the table's absolute path. `atFd` is borrowed from the PortDirectory.
struct ComDevice {
  std::string shown;
  int atFd = AT_FDCWD;
  std::string name;

  bool Empty() const { return name.empty(); }
};

// COM `number`: the entry `comN` in the port directory when that is trusted and has one, else
// the fixed table under the device root; empty when neither maps it.
ComDevice LocateCom(const PortLocations& where, const PortDirectory& directory, int number);

// The fixed table alone: COM1-256 ttyS0-255, COM257-512 ttyUSB0-255, COM513-768 ttyACM0-255,
// COM769-1024 ttyAMA0-255, COM1025-1280 rfcomm0-255. Empty above that.
std::string TableDeviceName(int number);

// The device's own path (links followed to their end), through a handle that opens nothing;
// empty when it cannot be reached. Two names lead to one device when these are equal.
std::string ResolvedDevicePath(const ComDevice& device);

}  // namespace tolvane
