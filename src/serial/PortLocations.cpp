#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "serial/SerialPort.h"

namespace tolvane {
namespace {

bool SameDirectory(const char* a, const char* b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a, &first) == 0 && ::stat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

PortLocations PortLocations::Default() {
  PortLocations where;
  // The per-user directory lives where the session keeps its private runtime files; without
  // one (a bare root shell, CI) a per-user directory under /tmp stands in, where anyone could
  // have made its parent first. Either is only trusted when every directory from its top down
  // belongs to the user and no one else can write to it.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    where.portDirectoryTop = runtime;
    where.portDirectory = std::string(runtime) + "/tolvane-assistant/ports";
  } else {
    where.portDirectoryTop = "/tmp/tolvane-assistant-" + std::to_string(::getuid());
    where.portDirectory = where.portDirectoryTop + "/ports";
  }
  // Most systems make /var/lock a link to /run/lock; older ones keep two directories.
  if (!SameDirectory("/var/lock", "/run/lock") && ::access("/var/lock", F_OK) == 0) {
    where.lockDirectories.push_back("/var/lock");
  }
  return where;
}

}  // namespace tolvane
