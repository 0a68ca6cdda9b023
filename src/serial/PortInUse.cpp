/*
 * Combines two independent signs that a port is taken, an open descriptor found beforehand in
 * `holders` and a live lock file, and reads back from the kernel which path a descriptor was
 * opened on.
 */
#include "serial/PortInUse.h"

#include <vector>

#include <unistd.h>

namespace tolvane {

PortClaim ClaimedElsewhere(const PortLocations& where, const std::string& reachedAs,
                           const std::string& devicePath, dev_t device,
                           const PortHolders& holders) {
  return {holders.Held(device),
          LiveLockFile(where.lockDirectories, LockFileNames(reachedAs, devicePath))};
}

std::string OpenFilePath(int fd) {
  std::vector<char> path(4096);
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
  // readlink() cuts a long path without an error, so a result that fills the whole buffer counts
  // as unknown.
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
  return std::string(path.data(), static_cast<size_t>(length));
}

}  // namespace tolvane
