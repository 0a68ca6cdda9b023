#include <cstdint>
#include <cstdio>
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
  const Case cases[] = {
      {"/dev/ttyUSB0", "/dev/ttyUSB0", {"LCK..ttyUSB0"}},
      {"/dev/serial/by-id/usb-FTDI-if00", "/dev/ttyUSB1",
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

std::string Hdb(pid_t pid) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
  return text;
}

std::string Binary(pid_t pid) {
  const std::int32_t value = pid;
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// A lock counts only while the process it names lives, and only when that is another process.
TEST(LiveLockFile, OnlyALockOfALiveOtherProcessClaimsTheDevice) {
  const OtherProcess other;
  const pid_t dead = OtherProcess::DeadPid();
  struct Case {
    const char* name;
    std::string content;
    bool live;
  };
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir locks;
    locks.WriteFile("LCK..ttyUSB0", c.content);
    EXPECT_EQ(LiveLockFile({locks.path()}, {"LCK..pts_3", "LCK..ttyUSB0"}), c.live);
    EXPECT_FALSE(LiveLockFile({locks.path()}, {"LCK..ttyUSB1"}));  // another device's lock
  }
}

TEST(LiveLockFile, EveryLockDirectoryIsAskedAndOddFilesDoNotHoldUp) {
  const OtherProcess other;
  const TempDir first;
  const TempDir second;
  ASSERT_EQ(::mkfifo((first.path() + "/LCK..ttyS0").c_str(), 0644), 0);  // would block a read
  first.MakeDir("LCK..ttyS1", 0755);
  EXPECT_FALSE(LiveLockFile({first.path(), second.path()}, {"LCK..ttyS0", "LCK..ttyS1"}));
  second.WriteFile("LCK..ttyS1", Hdb(other.Pid()));
  EXPECT_TRUE(LiveLockFile({first.path(), second.path()}, {"LCK..ttyS0", "LCK..ttyS1"}));
  EXPECT_FALSE(LiveLockFile({}, {"LCK..ttyS1"}));
}

}  // namespace
}  // namespace tolvane
