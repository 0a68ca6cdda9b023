#include "serial/win32/ComDevices.h"

// windows.h, through the registry texts, first: setupapi.h needs its types.
#include "serial/win32/RegistryText.h"

#include <setupapi.h>

#include <algorithm>
#include <vector>

#include "serial/win32/ComNumber.h"
#include "serial/win32/UsbId.h"

namespace tolvane::win32 {

namespace {

// The Ports (COM & LPT) device class and the COM port device interface, as the system's
// headers define them; spelt out here so that no GUID library needs linking.
constexpr GUID kPortsClass = {
    0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
constexpr GUID kComPortInterface = {
    0x86e0d1e0, 0x8089, 0x11d0, {0x9c, 0xe4, 0x08, 0x00, 0x3e, 0x30, 0x1f, 0x73}};

// A text property of the device; for a list (the hardware ids) its first, most specific
// entry. Empty when the device has no such property.
std::string TextProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
  DWORD type = 0;
  DWORD bytes = 0;
  SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, nullptr, 0, &bytes);
  if (bytes == 0) return {};
  std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
  if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type,
                                         reinterpret_cast<BYTE*>(text.data()), bytes, nullptr)) {
    return {};
  }
  if (type != REG_SZ && type != REG_MULTI_SZ) return {};
  return Utf8FromWide(text.data(), bytes / sizeof(wchar_t));
}

// The COM number the device's own key names ("PortName" = "COM5"); 0 when it has none (an
// LPT port of the same class, say).
int PortNumber(HDEVINFO set, SP_DEVINFO_DATA& device) {
  const HKEY key =
      SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
  if (key == nullptr || key == reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE)) return 0;
  const int number = ComNumberFromName(RegistryString(key, L"PortName"));
  RegCloseKey(key);
  return number;
}

bool Listed(const std::vector<ComDevice>& found, int number) {
  return std::any_of(found.begin(), found.end(),
                     [number](const ComDevice& device) { return device.number == number; });
}

void CollectFrom(const GUID& guid, DWORD flags, std::vector<ComDevice>& found) {
  const HDEVINFO set = SetupDiGetClassDevsW(&guid, nullptr, nullptr, flags | DIGCF_PRESENT);
  if (set == INVALID_HANDLE_VALUE) return;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index) {
    const int number = PortNumber(set, device);
    if (number == 0 || Listed(found, number)) continue;
    ComDevice info;
    info.number = number;
    info.friendlyName = TextProperty(set, device, SPDRP_FRIENDLYNAME);
    info.manufacturer = TextProperty(set, device, SPDRP_MFG);
    info.usbId = UsbIdFromHardwareId(TextProperty(set, device, SPDRP_HARDWAREID));
    found.push_back(std::move(info));
  }
  SetupDiDestroyDeviceInfoList(set);
}

}  // namespace

std::vector<ComDevice> PresentComDevices() {
  std::vector<ComDevice> found;
  CollectFrom(kPortsClass, 0, found);
  CollectFrom(kComPortInterface, DIGCF_DEVICEINTERFACE, found);
  return found;
}

}  // namespace tolvane::win32
