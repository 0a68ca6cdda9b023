#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FindKnownPort.h"
#include "WineComLinks.h"
#include "WinePrefixLinks.h"
#include "serial/win32/ComNumber.h"
#include "serial/win32/DeviceMap.h"
#include "serial/win32/KnownComPorts.h"

namespace tolvane::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using tolvane::testing::RunningUnderWine;
using win32::ComNumberFromName;
using win32::ComNumbersFromDeviceMap;
using win32::KnownComPort;
using win32::KnownComPorts;
using win32::ReadDeviceMap;

TEST(Win32ComNumber, ReadsTheNumberOfACOMNameOnly) {
  struct Case {
    const char* name;
    int number;
  };
  const Case cases[] = {
      {"COM1", 1}, {"COM12", 12}, {"com7", 7},  {"Com2048", 2048}, {"COM2049", 0},
      {"COM0", 0}, {"COM05", 0},  {"COM", 0},   {"COMx", 0},       {"COM1 ", 0},
      {"LPT1", 0}, {"", 0},       {"CNCA0", 0}, {"COM99999", 0},   {"COM-1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ComNumberFromName(c.name), c.number) << c.name;
}

TEST(Win32DeviceMap, TakesTheComNumbersOfItsValuesAscendingAndOnce) {
  const std::vector<std::string> data = {"COM12", "COM3", "LPT1", "com7", "COM3", "", "COM2049"};
  EXPECT_THAT(ComNumbersFromDeviceMap(data), ElementsAre(3, 7, 12));
  EXPECT_THAT(ComNumbersFromDeviceMap({}), ElementsAre());
}

// A value in the system's serial device map, as a driver writes it for a port it started;
// removed again when the test ends. Wine lets any program write the key.
class DeviceMapValue {
 public:
  DeviceMapValue(const wchar_t* name, const std::wstring& data) : name_(name) {
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                    REG_OPTION_VOLATILE, KEY_SET_VALUE, nullptr, &key_, nullptr);
    if (key_ == nullptr) return;
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    written_ = RegSetValueExW(key_, name_, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                              bytes) == ERROR_SUCCESS;
  }
  ~DeviceMapValue() {
    if (key_ == nullptr) return;
    RegDeleteValueW(key_, name_);
    RegCloseKey(key_);
  }
  DeviceMapValue(const DeviceMapValue&) = delete;
  DeviceMapValue& operator=(const DeviceMapValue&) = delete;

  bool written() const { return written_; }

 private:
  const wchar_t* name_;
  HKEY key_ = nullptr;
  bool written_ = false;
};

// The device map names ports whose device may not answer now; they are listed all the same.
TEST(Win32DeviceMap, APortTheMapNamesIsKnownEvenWhenNothingOpensBehindIt) {
  const WineComLinks links = WineComLinks::FromEnvironment();
  const int number = links.unlinkedCom;
  {
    const DeviceMapValue value(L"\\Device\\TolvaneTest0", L"COM" + std::to_wstring(number));
    ASSERT_TRUE(value.written());
    EXPECT_THAT(ComNumbersFromDeviceMap(ReadDeviceMap()), Contains(number));
    const std::vector<KnownComPort> ports = KnownComPorts();
    const KnownComPort* mapped = FindKnownPort(ports, number);
    ASSERT_NE(mapped, nullptr);
    EXPECT_TRUE(mapped->inDeviceMap);
    EXPECT_EQ(mapped->probe.result, win32::ComOpenResult::Absent);
  }
  EXPECT_THAT(ComNumbersFromDeviceMap(ReadDeviceMap()), Not(Contains(number)));
  EXPECT_EQ(FindKnownPort(KnownComPorts(), number), nullptr);
}

// Wine's device map holds only the ports its mount manager made for the host's serial
// devices, never the COM links a script puts in the prefix: a known limit of the test
// platform, recorded so that a change in Wine shows up. Those links exist only under Wine.
TEST(Win32DeviceMap, KnownWineLimitTheLinkedPortsAreNotInTheMap) {
  ASSERT_TRUE(RunningUnderWine());
  const WineComLinks links = WineComLinks::FromEnvironment();
  const std::vector<int> mapped = ComNumbersFromDeviceMap(ReadDeviceMap());
  EXPECT_THAT(mapped, Not(Contains(links.simCom)));
  EXPECT_THAT(mapped, Not(Contains(links.fileCom)));
  const std::vector<KnownComPort> ports = KnownComPorts();
  for (const int number : {links.simCom, links.fileCom}) {
    const KnownComPort* port = FindKnownPort(ports, number);
    ASSERT_NE(port, nullptr) << number;
    EXPECT_FALSE(port->inDeviceMap) << number;
  }
}

}  // namespace
}  // namespace tolvane::test
