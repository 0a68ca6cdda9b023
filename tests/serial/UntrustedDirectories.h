#pragma once

#include <ostream>
#include <string>

#include <sys/stat.h>

#include "TempDir.h"
#include "serial/SerialPort.h"

// The ways a port directory fails the trust check, for every test that shows such a directory
// is ignored as if it were not there.
namespace tolvane::testing {

struct UntrustedDirectory {
  const char* name;
  mode_t mode;          // the port directory's
  mode_t topMode;       // the directory above it, where the check starts
  bool throughSymlink;  // the port directory is named through a link to it
};

inline constexpr UntrustedDirectory kUntrustedDirectories[] = {
    {"WorldWritable", 0777, 0700, false},
    {"GroupWritable", 0720, 0700, false},
    {"ReachedThroughASymlink", 0700, 0700, true},
    {"PrivateInATopOthersMayWriteTo", 0700, 01777, false},
};

inline void PrintTo(const UntrustedDirectory& row, std::ostream* os) { *os << row.name; }

// Spoils `where`'s port directory (temp/ports, checked from temp down) as `row` says. False
// when the modes cannot be set.
inline bool Spoil(const UntrustedDirectory& row, const TempDir& temp, PortLocations& where) {
  const std::string real = temp.path() + "/ports";
  where.portDirectoryTop = temp.path();
  where.portDirectory = row.throughSymlink ? temp.Symlink("ports-alias", real) : real;
  return ::chmod(real.c_str(), row.mode) == 0 && ::chmod(temp.path().c_str(), row.topMode) == 0;
}

}  // namespace tolvane::testing
