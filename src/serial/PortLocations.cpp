#include <cstdlib>
#include <string>

#include <unistd.h>

#include "serial/SerialPort.h"

namespace tolvane {

PortLocations PortLocations::Default() {
  PortLocations where;
  // The per-user directory lives where the session keeps its private runtime files; without
  // one (a bare root shell, CI) a per-user directory under /tmp stands in. Either is only
  // trusted when it belongs to the user and no one else can write to it.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    where.portDirectory = std::string(runtime) + "/tolvane-assistant/ports";
  } else {
    where.portDirectory = "/tmp/tolvane-assistant-" + std::to_string(getuid()) + "/ports";
  }
  return where;
}

}  // namespace tolvane
