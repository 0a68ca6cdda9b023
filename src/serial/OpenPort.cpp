#include <memory>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <termios.h>

#include "serial/PortConfig.h"
#include "serial/PortDirectory.h"
#include "serial/PortHandle.h"
#include "serial/PortHolders.h"
#include "serial/PortInUse.h"
#include "serial/PortNaming.h"
#include "serial/PosixSerialPort.h"
#include "serial/SerialPort.h"

namespace tolvane {
namespace {

// Asked once the port is ours by both locks, so that a program opening it after this check
// is turned away by them; one that came before is found here.
bool InUse(const PortLocations& where, const ComDevice& device, int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return true;
  const std::string own = OpenFilePath(fd);
  const PortHolders holders = PortHolders::Find({{st.st_rdev, own}});
  return ClaimedElsewhere(where, device.shown, own, st.st_rdev, holders).Claimed();
}

}  // namespace

OpenStatus OpenPort(const PortLocations& where, int number, int baud,
                    std::unique_ptr<SerialPort>& port) {
  const PortDirectory directory = PortDirectory::Open(where);
  const ComDevice device = LocateCom(where, directory, number);
  if (device.Empty()) return OpenStatus::OpenFailed;
  PortHandle handle = PortHandle::OpenExclusive(device.atFd, device.name);
  if (!handle.Valid()) return OpenStatus::OpenFailed;
  if (InUse(where, device, handle.Fd())) return OpenStatus::OpenFailed;
  if (!ConfigurePort(handle.Fd(), baud)) return OpenStatus::ConfigFailed;  // handle closes it
  // Bytes the line buffered before this open (a module's answer to the "ATE" sent when the
  // port was last closed, say) would be read as the answer to the next request.
  tcflush(handle.Fd(), TCIFLUSH);
  port = std::make_unique<PosixSerialPort>(std::move(handle));
  return OpenStatus::Opened;
}

}  // namespace tolvane
