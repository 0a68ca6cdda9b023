#include <memory>
#include <string>
#include <utility>

#include <termios.h>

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
  // Bytes the line buffered before this open (a module's answer to the "ATE" sent when the
  // port was last closed, say) would be read as the answer to the next request.
  tcflush(handle.Fd(), TCIFLUSH);
  port = std::make_unique<PosixSerialPort>(std::move(handle));
  return OpenStatus::Opened;
}

}  // namespace tolvane
