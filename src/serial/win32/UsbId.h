#pragma once

#include <string>
#include <string_view>

namespace tolvane::win32 {

// The USB vendor and product of a device's hardware id, as "0403:6001" (lower-case hex, as
// USB tools print them), from "USB\VID_0403&PID_6001&REV_0600" or a driver's own bus id such
// as "FTDIBUS\COMPORT&VID_0403&PID_6001". Empty when the id does not name both with four
// hex digits each (a motherboard port's "ACPI\PNP0501", say).
std::string UsbIdFromHardwareId(std::string_view hardwareId);

}  // namespace tolvane::win32
