#pragma once

#include <string>
#include <vector>

// What Windows itself knows about its COM ports, for a command line that lists them and
// explains why one does not open. The dialog's list needs none of it.
namespace tolvane::win32 {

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

// Tries an exclusive open of COM `number` and closes it again at once. How the system's
// error codes map to the results is said in ComOpenError.h. Numbers below 1 are Absent.
ComProbe ProbeComOpen(int number);

struct KnownComPort {
  int number = 0;            // COM<number>
  std::string friendlyName;  // "USB Serial Port (COM5)"; empty where the system has none
  std::string manufacturer;  // "FTDI"; empty where the system has none
  std::string usbId;         // "0403:6001" for a USB adapter, else empty
  bool inDeviceMap = false;  // listed under the system's serial device map
  ComProbe probe;            // the open tried while listing
};

// Every COM port (1..kMaxComNumber) the device map lists, and every other one whose
// exclusive open succeeds, is refused as in use or is refused this user (so a device is
// there), in ascending order, with the device information where the system has it.
// Probes every number once, as the dialog's list does.
std::vector<KnownComPort> KnownComPorts();

}  // namespace tolvane::win32
