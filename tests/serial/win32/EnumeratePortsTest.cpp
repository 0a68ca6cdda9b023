/*
 * Checks the port search against the COM links of the test environment: ports that open are listed
 * in ascending order, while dangling, unlinked and held ones are left out. The fixture reads the
 * links and default locations anew for each test, and Numbers reduces a result to the numbers the
 * matchers compare. The last test needs no links and checks only the path built for a number.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "HeldCom.h"
#include "WineComLinks.h"
#include "serial/SerialPort.h"

namespace tolvane::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

std::vector<int> Numbers(const std::vector<PortInfo>& ports) {
  std::vector<int> numbers;
  for (const PortInfo& port : ports) numbers.push_back(port.number);
  return numbers;
}

class Win32EnumeratePorts : public ::testing::Test {
 protected:
  const WineComLinks links_ = WineComLinks::FromEnvironment();
  const PortLocations where_ = PortLocations::Default();
};

TEST_F(Win32EnumeratePorts, ProbesCom1ToCom2048AndListsThePortsThatOpen) {
  EnumerateStats stats;
  // Starts at a count no search can have, so a call that leaves the field alone fails the check
  // below.
  stats.openAttempts = -1;
  const std::vector<PortInfo> ports = EnumeratePorts(where_, &stats);
  const std::vector<int> numbers = Numbers(ports);

  EXPECT_EQ(stats.openAttempts, kMaxComNumber);
  // Looks for a neighbour pair whose left number is not smaller: 3, 7, 12 has none and gives
  // end(), while 3, 3 or 7, 3 stops at the pair.
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<>()),
            numbers.end())
      << "not strictly ascending";
  EXPECT_THAT(numbers, Contains(links_.simCom));
  EXPECT_THAT(numbers, Contains(links_.fileCom));
  EXPECT_THAT(numbers, Not(Contains(links_.danglingCom)));
  EXPECT_THAT(numbers, Not(Contains(links_.unlinkedCom)));
  // COM2049 opens as well as any; only the end of the probe keeps it out.
  EXPECT_TRUE(HeldCom(kMaxComNumber + 1, 0).isOpen());
  EXPECT_THAT(numbers, Not(Contains(kMaxComNumber + 1)));
  for (const PortInfo& port : ports) {
    EXPECT_EQ(port.devicePath, DevicePathFor(where_, port.number));
  }
}

// A program holding a port, even one that lets others share it, keeps it out of the list:
// the probe asks for the port to itself.
TEST_F(Win32EnumeratePorts, LeavesOutAPortSomeoneHolds) {
  {
    // The inner block ends this hold, so the second search finds the port free again.
    const HeldCom other(links_.fileCom, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(other.isOpen());
    EXPECT_THAT(Numbers(EnumeratePorts(where_)), Not(Contains(links_.fileCom)));
  }
  EXPECT_THAT(Numbers(EnumeratePorts(where_)), Contains(links_.fileCom));
}

TEST(Win32DevicePathFor, NamesEveryProbedNumberAndNothingElse) {
  const PortLocations where = PortLocations::Default();
  struct Case {
    int number;
    const char* path;
  };
  const Case cases[] = {
      {1, "\\\\.\\COM1"},       {9, "\\\\.\\COM9"}, {10, "\\\\.\\COM10"},
      {2048, "\\\\.\\COM2048"}, {0, ""},            {2049, ""},
      {-1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DevicePathFor(where, c.number), c.path) << c.number;
}

}  // namespace
}  // namespace tolvane::test
