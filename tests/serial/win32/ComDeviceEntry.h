#pragma once

#include <windows.h>

#include <setupapi.h>

#include <string>

namespace tolvane::test {

// A device of the Ports class registered in the system's device information, as a driver's
// installation would leave it: friendly name, maker, hardware id and the "PortName" of its
// device key. Removed again when the test ends.
class ComDeviceEntry {
 public:
  ComDeviceEntry(const std::wstring& instanceId, const std::wstring& portName,
                 const std::wstring& friendlyName, const std::wstring& manufacturer,
                 const std::wstring& hardwareId);
  ~ComDeviceEntry();
  ComDeviceEntry(const ComDeviceEntry&) = delete;
  ComDeviceEntry& operator=(const ComDeviceEntry&) = delete;

  // False when the system refused any step; the test then cannot rely on it.
  bool registered() const { return registered_; }

 private:
  bool SetText(DWORD property, const std::wstring& text, bool list);

  HDEVINFO set_;
  SP_DEVINFO_DATA device_{};
  bool created_ = false;
  bool registered_ = false;
};

}  // namespace tolvane::test
