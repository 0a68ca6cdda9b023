#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tolvane {

// The UUCP lock files that may claim a device: "LCK..<name>" for the path the port was
// reached by and for the device's own path. A path under /dev is named by what follows /dev/
// with each '/' written as '_' (/dev/ttyUSB0 is "LCK..ttyUSB0", /dev/pts/3 "LCK..pts_3"), any
// other path by its last component. Empty paths give no name; duplicates are left out.
std::vector<std::string> LockFileNames(const std::string& reachedAs, const std::string& devicePath);

// A lock file that claims a device, and the live process it names.
struct LockFileClaim {
  std::string path;
  pid_t pid = 0;
};

// The first lock file in `directories` by one of `names` whose process still lives; none when
// there is no such file. The file holds the process id as text (ten characters and a line
// break, or less tidy) or as a 4-byte integer (the older binary form). A lock whose process is
// gone, whose content names no process (no number, or one above the system's largest process
// id), or that names this process (no other program, then) is ignored.
std::optional<LockFileClaim> LiveLockFile(const std::vector<std::string>& directories,
                                          const std::vector<std::string>& names);

}  // namespace tolvane
