#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ComDeviceEntry.h"
#include "FindKnownPort.h"
#include "HeldByOtherProcess.h"
#include "HeldCom.h"
#include "WineComLinks.h"
#include "serial/SerialPort.h"
#include "serial/win32/ComOpenError.h"
#include "serial/win32/KnownComPorts.h"

namespace tolvane::test {
namespace {

using ::testing::Contains;
using ::testing::Not;
using win32::ComOpenResult;
using win32::ComProbe;
using win32::KnownComPort;
using win32::KnownComPorts;
using win32::ProbeComOpen;

const char* Named(ComOpenResult result) {
  switch (result) {
    case ComOpenResult::Opens:
      return "Opens";
    case ComOpenResult::InUse:
      return "InUse";
    case ComOpenResult::Absent:
      return "Absent";
    case ComOpenResult::AccessDenied:
      return "AccessDenied";
    case ComOpenResult::Fails:
      return "Fails";
  }
  return "?";
}

std::vector<int> Numbers(const std::vector<KnownComPort>& ports) {
  std::vector<int> numbers;
  for (const KnownComPort& port : ports) numbers.push_back(port.number);
  return numbers;
}

class Win32KnownComPorts : public ::testing::Test {
 protected:
  const WineComLinks links_ = WineComLinks::FromEnvironment();
};

// The simulator's port opens; the plain file's, held by another handle, is listed as in use;
// links to nothing and numbers without a link are not listed, nor COM2049 beyond the probe.
TEST_F(Win32KnownComPorts, ListsThePortsThatOpenAndThoseHeldInAscendingOrder) {
  const HeldCom other(links_.fileCom, 0);
  ASSERT_TRUE(other.isOpen());
  const std::vector<KnownComPort> ports = KnownComPorts();
  const std::vector<int> numbers = Numbers(ports);

  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<>()),
            numbers.end())
      << "not strictly ascending";
  const KnownComPort* sim = FindKnownPort(ports, links_.simCom);
  ASSERT_NE(sim, nullptr);
  EXPECT_STREQ(Named(sim->probe.result), "Opens");
  const KnownComPort* held = FindKnownPort(ports, links_.fileCom);
  ASSERT_NE(held, nullptr);
  EXPECT_STREQ(Named(held->probe.result), "InUse");
  EXPECT_THAT(numbers, Not(Contains(links_.danglingCom)));
  EXPECT_THAT(numbers, Not(Contains(links_.unlinkedCom)));
  EXPECT_THAT(numbers, Not(Contains(kMaxComNumber + 1)));
}

// The ports the dialog's list shows are exactly the known ones that open: the two searches
// agree, and the dialog's list still leaves out a port someone holds.
TEST_F(Win32KnownComPorts, TheOnesThatOpenAreTheDialogsList) {
  const HeldCom other(links_.fileCom, 0);
  ASSERT_TRUE(other.isOpen());
  std::vector<int> opening;
  for (const KnownComPort& port : KnownComPorts()) {
    if (port.probe.result == ComOpenResult::Opens) opening.push_back(port.number);
  }
  std::vector<int> listed;
  for (const PortInfo& port : EnumeratePorts(PortLocations::Default())) {
    listed.push_back(port.number);
  }
  EXPECT_EQ(opening, listed);
  EXPECT_THAT(listed, Not(Contains(links_.fileCom)));
}

// The device information names the port's device; matched by its "PortName", the USB ids
// read from its hardware id. Wine keeps none for the prefix's links, so the test registers
// one as a driver's installation would.
TEST_F(Win32KnownComPorts, DescribesAPortWithItsDevicesInformation) {
  const std::wstring portName = L"COM" + std::to_wstring(links_.simCom);
  {
    const ComDeviceEntry entry(L"ROOT\\PORTS\\TOLVANETEST", portName,
                               L"USB Serial Port (" + portName + L")", L"FTDI",
                               L"USB\\VID_0403&PID_6001&REV_0600");
    ASSERT_TRUE(entry.registered()) << "error " << GetLastError();
    const std::vector<KnownComPort> ports = KnownComPorts();
    const KnownComPort* sim = FindKnownPort(ports, links_.simCom);
    ASSERT_NE(sim, nullptr);
    EXPECT_EQ(sim->friendlyName, "USB Serial Port (COM" + std::to_string(links_.simCom) + ")");
    EXPECT_EQ(sim->manufacturer, "FTDI");
    EXPECT_EQ(sim->usbId, "0403:6001");
    for (const KnownComPort& other : ports) {
      if (other.number == links_.simCom) continue;
      EXPECT_EQ(other.friendlyName + other.manufacturer + other.usbId, "") << other.number;
    }
  }
  // Once the device is gone, so is what the port told of it.
  const std::vector<KnownComPort> ports = KnownComPorts();
  const KnownComPort* sim = FindKnownPort(ports, links_.simCom);
  ASSERT_NE(sim, nullptr);
  EXPECT_EQ(sim->friendlyName + sim->manufacturer + sim->usbId, "");
}

// Held ports are file-backed: Wine checks share modes on plain files only, so under Wine the
// simulator's port opens a second time while held (OpenPortTest records that limit).
struct ProbeCase {
  const char* what;
  int number;
  DWORD heldShare;  // how another handle holds it while probing; kNotHeld when none does
  ComOpenResult expected;
};
constexpr DWORD kNotHeld = ~DWORD{0};

TEST_F(Win32KnownComPorts, ProbeSaysWhetherAPortOpensIsHeldOrIsAbsent) {
  const ProbeCase cases[] = {
      {"the simulator's port", links_.simCom, kNotHeld, ComOpenResult::Opens},
      {"a plain file", links_.fileCom, kNotHeld, ComOpenResult::Opens},
      {"a plain file, held", links_.fileCom, 0, ComOpenResult::InUse},
      {"a plain file, held but shared", links_.fileCom, FILE_SHARE_READ | FILE_SHARE_WRITE,
       ComOpenResult::InUse},
      {"a link to nothing", links_.danglingCom, kNotHeld, ComOpenResult::Absent},
      {"a number without a link", links_.unlinkedCom, kNotHeld, ComOpenResult::Absent},
      {"COM0", 0, kNotHeld, ComOpenResult::Absent},
  };
  for (const ProbeCase& c : cases) {
    std::optional<HeldCom> other;
    if (c.heldShare != kNotHeld) {
      other.emplace(c.number, c.heldShare);
      ASSERT_TRUE(other->isOpen()) << c.what;
    }
    const ComProbe probe = ProbeComOpen(c.number);
    EXPECT_STREQ(Named(probe.result), Named(c.expected)) << c.what << ", error " << probe.error;
    EXPECT_EQ(probe.error == 0, c.expected == ComOpenResult::Opens || c.number < 1) << c.what;
  }
  // The probe closes what it opened: the port is free for the next program.
  EXPECT_TRUE(HeldCom(links_.simCom, 0).isOpen());
}

// Windows answers a second open of a serial port with ERROR_ACCESS_DENIED; only an open that
// asks for no access tells a held port from one this user may not use.
TEST(Win32ComOpenError, AHeldPortIsInUseWhateverCodeTheSystemGivesIt) {
  struct Case {
    DWORD error;
    bool opensWithoutAccess;
    ComOpenResult expected;
  };
  const Case cases[] = {
      {ERROR_SHARING_VIOLATION, false, ComOpenResult::InUse},
      {ERROR_ACCESS_DENIED, false, ComOpenResult::InUse},
      {ERROR_ACCESS_DENIED, true, ComOpenResult::AccessDenied},
      {ERROR_FILE_NOT_FOUND, false, ComOpenResult::Absent},
      {ERROR_PATH_NOT_FOUND, false, ComOpenResult::Absent},
      {ERROR_GEN_FAILURE, false, ComOpenResult::Fails},
      {ERROR_INVALID_NAME, false, ComOpenResult::Fails},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(Named(win32::ClassifyComOpenError(c.error, c.opensWithoutAccess)),
                 Named(c.expected))
        << "error " << c.error << (c.opensWithoutAccess ? ", opens without access" : "");
  }
}

// Another program holding the port is what a user meets: it is in use while that program
// runs, and opens again once it has ended.
TEST_F(Win32KnownComPorts, ProbeFindsAPortInUseWhileAnotherProgramHoldsIt) {
  {
    const HeldByOtherProcess other(links_.fileCom);
    ASSERT_EQ(other.answer(), "held");
    const ComProbe probe = ProbeComOpen(links_.fileCom);
    EXPECT_STREQ(Named(probe.result), "InUse") << "error " << probe.error;
  }
  EXPECT_STREQ(Named(ProbeComOpen(links_.fileCom).result), "Opens");
}

}  // namespace
}  // namespace tolvane::test
