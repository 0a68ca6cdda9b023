#include <gtest/gtest.h>

#include "serial/win32/UsbId.h"

namespace tolvane::test {
namespace {

using win32::UsbIdFromHardwareId;

TEST(Win32UsbId, TakesVendorAndProductFromAHardwareIdAsLowerCaseHex) {
  struct Case {
    const char* hardwareId;
    const char* usbId;
  };
  const Case cases[] = {
      {"USB\\VID_0403&PID_6001&REV_0600", "0403:6001"},
      {"USB\\VID_0403&PID_6001", "0403:6001"},
      {"USB\\VID_1A86&PID_7523&REV_0264", "1a86:7523"},
      {"usb\\vid_10c4&pid_ea60", "10c4:ea60"},
      {"FTDIBUS\\COMPORT&VID_0403&PID_6015", "0403:6015"},
      {"USB\\VID_2341&PID_0043&MI_00", "2341:0043"},
      // A port on the board or a virtual one has no USB ids.
      {"ACPI\\PNP0501", ""},
      {"ROOT\\PORTS\\0000", ""},
      {"", ""},
      // Both ids or none; each exactly four hex digits.
      {"USB\\VID_0403", ""},
      {"USB\\PID_6001", ""},
      {"USB\\VID_040&PID_6001", ""},
      {"USB\\VID_04031&PID_6001", ""},
      {"USB\\VID_04G3&PID_6001", ""},
      {"USB\\VID_0403&PID_600", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UsbIdFromHardwareId(c.hardwareId), c.usbId) << c.hardwareId;
}

}  // namespace
}  // namespace tolvane::test
