#pragma once

#include <string>
#include <vector>

// What Windows itself knows about its COM ports, for a command line that lists them and
// explains why one does not open. The dialog's list needs none of it.
namespace tolvane::win32 {

struct KnownComPort {
  int number = 0;              // COM<number>
  std::string friendlyName;    // "USB Serial Port (COM5)"; empty where the system has none
  std::string manufacturer;    // "FTDI"; empty where the system has none
  std::string usbId;           // "0403:6001" for a USB adapter, else empty
  bool inDeviceMap = false;    // listed under the system's serial device map
};

// Every COM port the device map lists, and every other COM number that opens or exists
// (held by another program, say), in ascending order, with the device information where the
// system has it.
std::vector<KnownComPort> KnownComPorts();

enum class ComOpenResult {
  Opens,         // an exclusive open succeeds now (and was closed again)
  InUse,         // another program holds it; Windows does not say which
  Absent,        // no device behind the number
  AccessDenied,  // the system refuses this user
  Fails,         // anything else; `error` says what
};

struct ComProbe {
  ComOpenResult result = ComOpenResult::Fails;
  unsigned long error = 0;  // the system's error code when the open failed
};

// Tries an exclusive open of COM `number` and closes it again at once.
ComProbe ProbeComOpen(int number);

}  // namespace tolvane::win32
