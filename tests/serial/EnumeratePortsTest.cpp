#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "OtherProcess.h"
#include "Pty.h"
#include "TempDir.h"
#include "UntrustedDirectories.h"
#include "serial/SerialPort.h"

namespace tolvane {
namespace {

using testing::OtherProcess;
using testing::Pty;
using testing::TempDir;

// A temporary world: a device root with table names, a private port directory checked from
// the private temporary directory down, a lock directory, and a sysfs tree that knows some of
// the pseudo-terminals by their device numbers.
class EnumeratePortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    where_.deviceRoot = temp_.MakeDir("dev", 0755);
    where_.portDirectoryTop = temp_.path();
    where_.portDirectory = temp_.MakeDir("ports", 0700);
    where_.sysfsRoot = temp_.MakeDir("sys", 0755);
    where_.lockDirectories = {temp_.MakeDir("lock", 01777)};

    temp_.Symlink("dev/ttyS0", shadowed_.SlavePath());  // COM1, unless the directory says else
    temp_.Symlink("dev/ttyS2", onTable_.SlavePath());   // COM3
    temp_.Symlink("dev/ttyS5", busy_.SlavePath());      // COM6
    temp_.Symlink("dev/ttyS6", noHardware_.SlavePath());  // COM7
    temp_.Symlink("dev/ttyS7", locked_.SlavePath());    // COM8: opening it fails with EIO
    temp_.Symlink("dev/ttyS8", temp_.path() + "/gone");  // COM9: nothing there
    temp_.WriteFile("dev/ttyS9", "");                   // COM10: not a device
    temp_.Symlink("dev/ttyUSB2", usb_.SlavePath());     // COM259
    temp_.Symlink("ports/com1", linked_.SlavePath());
    temp_.Symlink("ports/com2048", high_.SlavePath());
    temp_.Symlink("ports/com2049", beyond_.SlavePath());

    AddSerialCoreEntry(onTable_, "ttyS2", "4");
    AddSerialCoreEntry(noHardware_, "ttyS6", "0");
    AddUsbEntry(usb_);

    ASSERT_EQ(OpenPort(where_, 6, 9600, held_), OpenStatus::Opened);
  }

  static std::string DeviceNumber(const Pty& pty) {
    const dev_t device = pty.SlaveDevice();
    return std::to_string(major(device)) + ":" + std::to_string(minor(device));
  }

  void AddSerialCoreEntry(const Pty& pty, const std::string& name, const std::string& type) {
    const std::string dir = "sys/devices/platform/serial8250/tty/" + name;
    temp_.WriteFile(dir + "/type", type + "\n");
    temp_.Symlink("sys/dev/char/" + DeviceNumber(pty),
                  "../../devices/platform/serial8250/tty/" + name);
  }

  void AddUsbEntry(const Pty& pty) {
    const std::string usb = "sys/devices/pci0000:00/0000:00:14.0/usb1/1-2";
    temp_.WriteFile(usb + "/idVendor", "0403\n");
    temp_.WriteFile(usb + "/idProduct", "6001\n");
    temp_.WriteFile(usb + "/manufacturer", "FTDI\n");
    temp_.WriteFile(usb + "/product", "FT232R USB UART\n");
    const std::string port = usb + "/1-2:1.0/ttyUSB2";
    temp_.WriteFile(port + "/tty/ttyUSB2/dev", DeviceNumber(pty) + "\n");
    temp_.Symlink(port + "/tty/ttyUSB2/device", "../../../ttyUSB2");
    temp_.Symlink("sys/dev/char/" + DeviceNumber(pty),
                  "../../devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB2/tty/ttyUSB2");
  }

  static std::vector<int> Numbers(const std::vector<PortInfo>& ports) {
    std::vector<int> numbers;
    for (const PortInfo& port : ports) numbers.push_back(port.number);
    return numbers;
  }

  TempDir temp_;
  Pty shadowed_, onTable_, busy_, noHardware_, usb_, linked_, high_, beyond_;
  Pty locked_{Pty::Slave::Locked};
  PortLocations where_;
  std::unique_ptr<SerialPort> held_;
};

TEST_F(EnumeratePortsTest, ListsFreePortsInOrderWithTheirDevices) {
  EnumerateStats stats;
  const std::vector<PortInfo> ports = EnumeratePorts(where_, &stats);

  ASSERT_EQ(Numbers(ports), (std::vector<int>{1, 3, 259, 2048}));
  EXPECT_EQ(ports[0].devicePath, linked_.SlavePath());  // the directory's link wins over ttyS0
  EXPECT_EQ(ports[1].devicePath, where_.deviceRoot + "/ttyS2");
  EXPECT_EQ(ports[2].devicePath, where_.deviceRoot + "/ttyUSB2");
  EXPECT_EQ(ports[3].devicePath, high_.SlavePath());

  EXPECT_EQ(ports[2].manufacturer, "FTDI");
  EXPECT_EQ(ports[2].product, "FT232R USB UART");
  EXPECT_EQ(ports[2].usbId, "0403:6001");
  for (size_t i : {0u, 1u, 3u}) {
    EXPECT_EQ(ports[i].usbId, "");
    EXPECT_EQ(ports[i].manufacturer, "");
  }

  // Opened to probe: COM1, COM3, COM6 (held here), COM8 (cannot open), COM259, COM2048. Never the
  // missing COM9, the plain file COM10, nor COM7 that sysfs says has no hardware.
  EXPECT_EQ(stats.openAttempts, 6);
}

TEST_F(EnumeratePortsTest, ProbingLeavesThePortsFreeForUse) {
  EnumeratePorts(where_);
  EXPECT_FALSE(onTable_.SlaveMarkedExclusive());
  std::unique_ptr<SerialPort> port;
  EXPECT_EQ(OpenPort(where_, 3, 9600, port), OpenStatus::Opened);
  EXPECT_EQ(Numbers(EnumeratePorts(where_)), (std::vector<int>{1, 259, 2048}));
  held_.reset();
  EXPECT_EQ(Numbers(EnumeratePorts(where_)), (std::vector<int>{1, 6, 259, 2048}));
}

class UntrustedPortDirectory : public EnumeratePortsTest,
                               public ::testing::WithParamInterface<testing::UntrustedDirectory> {};

TEST_P(UntrustedPortDirectory, IsIgnored) {
  ASSERT_TRUE(testing::Spoil(GetParam(), temp_, where_));
  const std::vector<PortInfo> ports = EnumeratePorts(where_);
  ::chmod(temp_.path().c_str(), 0700);
  ASSERT_EQ(Numbers(ports), (std::vector<int>{1, 3, 259}));
  EXPECT_EQ(ports[0].devicePath, where_.deviceRoot + "/ttyS0");
}

INSTANTIATE_TEST_SUITE_P(EnumeratePorts, UntrustedPortDirectory,
                         ::testing::ValuesIn(testing::kUntrustedDirectories),
                         [](const ::testing::TestParamInfo<testing::UntrustedDirectory>& row) {
                           return std::string(row.param.name);
                         });

// As a serial terminal program holds a port: open, with neither flock, exclusive mode nor a
// lock file.
TEST_F(EnumeratePortsTest, APortAnotherProcessHoldsWithoutLockingIsNeitherListedNorOpened) {
  {
    const OtherProcess terminal(onTable_.SlavePath());
    EnumerateStats stats;
    EXPECT_EQ(Numbers(EnumeratePorts(where_, &stats)), (std::vector<int>{1, 259, 2048}));
    EXPECT_GT(stats.processesSearched, 0);
    std::unique_ptr<SerialPort> port;
    EXPECT_EQ(OpenPort(where_, 3, 9600, port), OpenStatus::OpenFailed);
    EXPECT_FALSE(onTable_.SlaveMarkedExclusive());  // the refused open took nothing with it
  }
  EXPECT_EQ(Numbers(EnumeratePorts(where_)), (std::vector<int>{1, 3, 259, 2048}));
}

// A UUCP lock file names COM3 by the name it is reached by (ttyS2 under the device root) or by
// the device's own path; only a live process's lock keeps the port out.
TEST_F(EnumeratePortsTest, ALiveProcesssLockFileKeepsAPortOutAndADeadOnesDoesNot) {
  const OtherProcess locker;
  const pid_t dead = OtherProcess::DeadPid();
  std::string ownName = onTable_.SlavePath().substr(5);  // "pts/N" below /dev/
  std::replace(ownName.begin(), ownName.end(), '/', '_');
  struct Case {
    std::string lockName;
    pid_t pid;
    bool inUse;
  };
  const Case cases[] = {{"LCK..ttyS2", locker.Pid(), true},
                        {"LCK.." + ownName, locker.Pid(), true},
                        {"LCK..ttyS2", dead, false},
                        {"LCK.." + ownName, dead, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lockName + " of pid " + std::to_string(c.pid));
    char content[16];
    std::snprintf(content, sizeof content, "%10d\n", static_cast<int>(c.pid));
    const std::string lock = temp_.WriteFile("lock/" + c.lockName, content);
    const std::vector<int> listed = Numbers(EnumeratePorts(where_));
    EXPECT_EQ(listed, c.inUse ? (std::vector<int>{1, 259, 2048})
                              : (std::vector<int>{1, 3, 259, 2048}));
    std::unique_ptr<SerialPort> port;
    EXPECT_EQ(OpenPort(where_, 3, 9600, port),
              c.inUse ? OpenStatus::OpenFailed : OpenStatus::Opened);
    ::unlink(lock.c_str());
  }
}

TEST(EnumeratePorts, NothingToFindOpensNothing) {
  TempDir temp;
  PortLocations where;
  where.deviceRoot = temp.MakeDir("dev", 0755);
  where.portDirectory = temp.path() + "/no-ports";
  where.sysfsRoot = temp.path() + "/no-sys";
  EnumerateStats stats;
  stats.openAttempts = 99;
  EXPECT_TRUE(EnumeratePorts(where, &stats).empty());
  EXPECT_EQ(stats.openAttempts, 0);
  EXPECT_EQ(stats.processesSearched, 0);  // no port, no search of the processes
}

}  // namespace
}  // namespace tolvane
