/*
 * Keeps a device entry of the ports class in Windows for as long as a ComDeviceEntry lives. The
 * constructor creates the entry, registers it, then writes its properties and port name; the
 * destructor removes it again. Both work through set_ and device_, and created_ tells the
 * destructor whether there is an entry to remove.
 */
#include "ComDeviceEntry.h"

namespace tolvane::test {

namespace {

constexpr GUID kPortsClass = {
    0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

bool SetPortName(HDEVINFO set, SP_DEVINFO_DATA& device, const std::wstring& portName) {
  const HKEY key =
      SetupDiCreateDevRegKeyW(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, nullptr, nullptr);
  // This call reports failure as INVALID_HANDLE_VALUE, not as null.
  if (key == reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE)) return false;
  // The size is in bytes and counts the terminator: "COM7" takes (4 + 1) * 2 = 10.
  const auto bytes = static_cast<DWORD>((portName.size() + 1) * sizeof(wchar_t));
  const bool set_ =
      RegSetValueExW(key, L"PortName", 0, REG_SZ, reinterpret_cast<const BYTE*>(portName.c_str()),
                     bytes) == ERROR_SUCCESS;
  RegCloseKey(key);
  return set_;
}

}  // namespace

ComDeviceEntry::ComDeviceEntry(const std::wstring& instanceId, const std::wstring& portName,
                               const std::wstring& friendlyName, const std::wstring& manufacturer,
                               const std::wstring& hardwareId)
    : set_(SetupDiCreateDeviceInfoList(&kPortsClass, nullptr)) {
  if (set_ == INVALID_HANDLE_VALUE) return;
  // SetupAPI rejects the structure unless its size is filled in first.
  device_.cbSize = sizeof device_;
  created_ = SetupDiCreateDeviceInfoW(set_, instanceId.c_str(), &kPortsClass, nullptr, nullptr, 0,
                                      &device_) != FALSE;
  if (!created_) return;
  // Registration comes first because the device's registry key can be created only for a
  // registered device. The chain stops at the first failure, so registered_ means that every step
  // succeeded.
  registered_ = SetupDiRegisterDeviceInfo(set_, &device_, 0, nullptr, nullptr, nullptr) &&
                SetText(SPDRP_FRIENDLYNAME, friendlyName, false) &&
                SetText(SPDRP_MFG, manufacturer, false) &&
                SetText(SPDRP_HARDWAREID, hardwareId, true) && SetPortName(set_, device_, portName);
}

ComDeviceEntry::~ComDeviceEntry() {
  if (set_ == INVALID_HANDLE_VALUE) return;
  // Tests created_, not registered_, so an entry whose setup failed halfway is removed too.
  if (created_) SetupDiRemoveDevice(set_, &device_);
  SetupDiDestroyDeviceInfoList(set_);
}

// A list (the hardware ids) ends with an empty entry.
bool ComDeviceEntry::SetText(DWORD property, const std::wstring& text, bool list) {
  std::wstring data = text;
  data.push_back(L'\0');
  if (list) data.push_back(L'\0');
  return SetupDiSetDeviceRegistryPropertyW(
             set_, &device_, property, reinterpret_cast<const BYTE*>(data.c_str()),
             static_cast<DWORD>(data.size() * sizeof(wchar_t))) != FALSE;
}

}  // namespace tolvane::test
