#include "serial/win32/DeviceMap.h"

#include <algorithm>

#include "serial/win32/ComNumber.h"
#include "serial/win32/RegistryText.h"

namespace tolvane::win32 {

namespace {

// Value names and data of the map are short ("\Device\VCP0", "COM12").
constexpr DWORD kMaxUnits = 256;

}  // namespace

std::vector<int> ComNumbersFromDeviceMap(const std::vector<std::string>& valueData) {
  std::vector<int> numbers;
  for (const std::string& data : valueData) {
    const int number = ComNumberFromName(data);
    if (number > 0) numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::vector<std::string> ReadDeviceMap() {
  std::vector<std::string> data;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                    &key) != ERROR_SUCCESS) {
    return data;
  }
  for (DWORD index = 0;; ++index) {
    wchar_t name[kMaxUnits];
    wchar_t value[kMaxUnits];
    DWORD nameUnits = kMaxUnits;
    DWORD valueBytes = sizeof value;
    DWORD type = 0;
    const LONG status = RegEnumValueW(key, index, name, &nameUnits, nullptr, &type,
                                      reinterpret_cast<BYTE*>(value), &valueBytes);
    if (status == ERROR_NO_MORE_ITEMS) break;
    // A value too long for a COM name is no port of ours; go on with the next one.
    if (status != ERROR_SUCCESS || type != REG_SZ) continue;
    data.push_back(Utf8FromWide(value, valueBytes / sizeof(wchar_t)));
  }
  RegCloseKey(key);
  return data;
}

}  // namespace tolvane::win32
