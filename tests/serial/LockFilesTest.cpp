/*
 * Exercises the naming of lock files and the search for one held by another running process. The
 * name tests compare plain strings. The search tests write lock files into temporary directories,
 * using the helpers below to render a process id as padded text or as raw bytes, and then look at
 * the claim that comes back: its presence, its path and its pid. Child processes supply an id that
 * is in use and one that has already ended, so the results rest on real process ids.
 */
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "OtherProcess.h"
#include "TempDir.h"
#include "serial/LockFiles.h"

namespace tolvane {
namespace {

using testing::OtherProcess;
using testing::TempDir;

TEST(LockFileNames, NameTheDeviceByThePathItWasReachedByAndByItsOwn) {
  struct Case {
    std::string reachedAs;
    std::string devicePath;
    std::vector<std::string> names;
  };
  // A path below /dev/ loses that prefix and its remaining slashes become underscores, so
  // /dev/pts/3 gives LCK..pts_3. A path elsewhere counts by its last component, as com5 does.
  // Equal names are given once, and an empty path adds none.
  const Case cases[] = {
      {"/dev/ttyUSB0", "/dev/ttyUSB0", {"LCK..ttyUSB0"}},
      {"/dev/serial/by-id/usb-FTDI-if00",
       "/dev/ttyUSB1",
       {"LCK..serial_by-id_usb-FTDI-if00", "LCK..ttyUSB1"}},
      {"/run/user/1000/tolvane-assistant/ports/com5", "/dev/pts/3", {"LCK..com5", "LCK..pts_3"}},
      {"/tmp/t/dev/ttyS2", "", {"LCK..ttyS2"}},
      {"", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reachedAs);
    EXPECT_EQ(LockFileNames(c.reachedAs, c.devicePath), c.names);
  }
}

// Pads the number to ten columns and ends the line: pid 1234 becomes six spaces, 1234 and a line
// break. These 11 characters and the terminating null fit the buffer of 16.
std::string Hdb(pid_t pid) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
  return text;
}

// The length is passed explicitly because the bytes of a small pid include zeros, at which a plain
// C string would end.
std::string Binary(pid_t pid) {
  const std::int32_t value = pid;
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Yields 0 when the file cannot be read, which the caller's check for more than 1 turns into a
// failure.
long PidMax() {
  std::ifstream in("/proc/sys/kernel/pid_max");
  long limit = 0;
  in >> limit;
  return limit;
}

// A lock counts only while the process it names lives, and only when that is another process.
// A number beyond the system's process ids names none, also one whose low 32 bits are pid 1.
TEST(LiveLockFile, OnlyALockOfALiveOtherProcessClaimsTheDevice) {
  const OtherProcess other;
  const pid_t dead = OtherProcess::DeadPid();
  const long pidMax = PidMax();
  ASSERT_GT(pidMax, 1);
  struct Case {
    const char* name;
    std::string content;
    bool live;
  };
  // Linux hands out ids below pid_max, so pid_max itself names no process. The 21-digit number
  // does not fit in 64 bits either, so it must be refused and not wrapped.
  const Case cases[] = {
      {"text, live process", Hdb(other.Pid()), true},
      {"text without padding or line break, live process", std::to_string(other.Pid()), true},
      {"binary, live process", Binary(other.Pid()), true},
      {"text, process gone", Hdb(dead), false},
      {"binary, process gone", Binary(dead), false},
      {"this process", Hdb(::getpid()), false},
      {"no number", "uucp\n", false},
      {"empty", "", false},
      {"pid 0", Hdb(0), false},
      {"text, pid_max itself", std::to_string(pidMax) + "\n", false},
      {"text, above the 32-bit range onto pid 1", "4294967297\n", false},
      {"text, far too many digits", "100000000000000000001\n", false},
      {"binary, pid_max itself", Binary(static_cast<pid_t>(pidMax)), false},
      {"binary, negative", Binary(-1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir locks;
    const std::string path = locks.WriteFile("LCK..ttyUSB0", c.content);
    // The first name has no file in the directory, so a claim appears only if the search goes on
    // to the second name.
    const std::optional<LockFileClaim> claim =
        LiveLockFile({locks.path()}, {"LCK..pts_3", "LCK..ttyUSB0"});
    ASSERT_EQ(claim.has_value(), c.live);
    if (claim) {
      EXPECT_EQ(claim->path, path);
      EXPECT_EQ(claim->pid, other.Pid());
    }
    EXPECT_FALSE(LiveLockFile({locks.path()}, {"LCK..ttyUSB1"}));  // another device's lock
  }
}

TEST(LiveLockFile, EveryLockDirectoryIsAskedAndOddFilesDoNotHoldUp) {
  const OtherProcess other;
  const TempDir first;
  const TempDir second;
  ASSERT_EQ(::mkfifo((first.path() + "/LCK..ttyS0").c_str(), 0644), 0);  // would block a read
  first.MakeDir("LCK..ttyS1", 0755);
  // The second directory is still empty, so nothing may be claimed. The same call below must get
  // past both odd entries to reach the lock there.
  EXPECT_FALSE(LiveLockFile({first.path(), second.path()}, {"LCK..ttyS0", "LCK..ttyS1"}));
  const std::string lock = second.WriteFile("LCK..ttyS1", Hdb(other.Pid()));
  const std::optional<LockFileClaim> claim =
      LiveLockFile({first.path(), second.path()}, {"LCK..ttyS0", "LCK..ttyS1"});
  ASSERT_TRUE(claim);
  EXPECT_EQ(claim->path, lock);
  EXPECT_FALSE(LiveLockFile({}, {"LCK..ttyS1"}));
}

}  // namespace
}  // namespace tolvane
