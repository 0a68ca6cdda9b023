#pragma once

#include <string>
#include <vector>

namespace tolvane {

// The UUCP lock files that may claim a device: "LCK..<name>" for the path the port was
// reached by and for the device's own path. A path under /dev is named by what follows /dev/
// with each '/' written as '_' (/dev/ttyUSB0 is "LCK..ttyUSB0", /dev/pts/3 "LCK..pts_3"), any
// other path by its last component. Empty paths give no name; duplicates are left out.
std::vector<std::string> LockFileNames(const std::string& reachedAs, const std::string& devicePath);

// Whether one of `directories` holds a lock file by one of `names` whose process still lives.
// The file holds the process id as text (ten characters and a line break, or less tidy) or
// as a 4-byte integer (the older binary form). A lock whose process is gone, whose content
// names no process, or that names this process (no other program, then) is ignored.
bool LiveLockFile(const std::vector<std::string>& directories, const std::vector<std::string>& names);

}  // namespace tolvane
