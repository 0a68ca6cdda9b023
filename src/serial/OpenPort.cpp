#include <cerrno>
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
PortClaim ClaimOnOpen(const PortLocations& where, const ComDevice& device, int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    PortClaim unknown;
    unknown.heldOpen = true;
    return unknown;
  }
  const std::string own = OpenFilePath(fd);
  const PortHolders holders = PortHolders::Find({{st.st_rdev, own}});
  return ClaimedElsewhere(where, device.shown, own, st.st_rdev, holders);
}

OpenProblem ProblemOf(int error) {
  switch (error) {
    case EBUSY:
      return OpenProblem::InUse;
    case EACCES:
    case EPERM:
      return OpenProblem::NoPermission;
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case EIO:
      return OpenProblem::NoDevice;
    default:
      return OpenProblem::Other;
  }
}

}  // namespace

OpenResult OpenPortExplained(const PortLocations& where, int number, int baud,
                             std::unique_ptr<SerialPort>& port) {
  const PortDirectory directory = PortDirectory::Open(where);
  const ComDevice device = LocateCom(where, directory, number);
  if (device.Empty()) return {.problem = OpenProblem::NoDevice};
  OpenResult result{.device = device.shown};
  PortHandle handle = PortHandle::OpenExclusive(device.atFd, device.name);
  if (!handle.Valid()) {
    result.systemError = errno;
    result.problem = ProblemOf(errno);
    return result;
  }
  if (const PortClaim claim = ClaimOnOpen(where, device, handle.Fd()); claim.Claimed()) {
    result.problem = OpenProblem::InUse;
    if (claim.lockFile) {
      result.lockFile = claim.lockFile->path;
      result.lockPid = static_cast<long>(claim.lockFile->pid);
    }
    return result;
  }
  if (!ConfigurePort(handle.Fd(), baud)) {  // handle closes it
    result.status = OpenStatus::ConfigFailed;
    result.problem = OpenProblem::RateRefused;
    return result;
  }
  // Bytes the line buffered before this open (a module's answer to the "ATE" sent when the
  // port was last closed, say) would be read as the answer to the next request.
  tcflush(handle.Fd(), TCIFLUSH);
  port = std::make_unique<PosixSerialPort>(std::move(handle));
  result.status = OpenStatus::Opened;
  result.problem = OpenProblem::None;
  return result;
}

OpenStatus OpenPort(const PortLocations& where, int number, int baud,
                    std::unique_ptr<SerialPort>& port) {
  return OpenPortExplained(where, number, baud, port).status;
}

}  // namespace tolvane
