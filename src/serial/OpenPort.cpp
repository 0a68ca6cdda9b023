#include <memory>
#include <string>
#include <utility>

#include "serial/PortConfig.h"
#include "serial/PortHandle.h"
#include "serial/PosixSerialPort.h"
#include "serial/SerialPort.h"

namespace tolvane {

OpenStatus OpenPort(const PortLocations& where, int number, int baud,
                    std::unique_ptr<SerialPort>& port) {
  const std::string path = DevicePathFor(where, number);
  if (path.empty()) return OpenStatus::OpenFailed;
  PortHandle handle = PortHandle::OpenExclusive(path);
  if (!handle.Valid()) return OpenStatus::OpenFailed;
  if (!ConfigurePort(handle.Fd(), baud)) return OpenStatus::ConfigFailed;  // handle closes it
  port = std::make_unique<PosixSerialPort>(std::move(handle));
  return OpenStatus::Opened;
}

}  // namespace tolvane
