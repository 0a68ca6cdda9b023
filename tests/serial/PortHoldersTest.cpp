#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "OtherProcess.h"
#include "Pty.h"
#include "serial/PortHolders.h"

namespace tolvane {
namespace {

using testing::OtherProcess;
using testing::Pty;

bool Contains(const std::vector<pid_t>& pids, pid_t pid) {
  return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

// The holder is recognised by the path its descriptor's link names; only descriptors whose
// path names a wanted device have their open file looked at. The other process is a fork of
// this one and so also holds the master side of the pseudo-terminal, which is not the port.
TEST(PortHolders, AProcessHoldingThePortIsFoundThroughItsDescriptorsLinkTarget) {
  const Pty held;
  const Pty free;
  const OtherProcess terminal(held.SlavePath());
  const PortHolders holders = PortHolders::Find(
      {{held.SlaveDevice(), held.SlavePath()}, {free.SlaveDevice(), free.SlavePath()}});
  EXPECT_TRUE(holders.Held(held.SlaveDevice()));
  EXPECT_TRUE(Contains(holders.Holders(held.SlaveDevice()), terminal.Pid()));
  EXPECT_FALSE(holders.Held(free.SlaveDevice()));
  EXPECT_TRUE(holders.Holders(free.SlaveDevice()).empty());
  // Every process this one may look into was read, yet only the descriptors whose path
  // matched were confirmed in full.
  EXPECT_GT(holders.stats().descriptors, holders.stats().processes);
  EXPECT_GE(holders.stats().examined, 1);
  EXPECT_EQ(holders.stats().examined, static_cast<int>(holders.Holders(held.SlaveDevice()).size()));
}

// A path alone proves nothing: a descriptor naming the path of a wanted device number that is
// not the file's own is looked at and turned down.
TEST(PortHolders, APathMatchIsConfirmedByTheDeviceNumber) {
  const Pty held;
  const Pty other;
  const OtherProcess terminal(held.SlavePath());
  const PortHolders holders = PortHolders::Find({{other.SlaveDevice(), held.SlavePath()}});
  EXPECT_FALSE(holders.Held(other.SlaveDevice()));
  EXPECT_GE(holders.stats().examined, 1);
}

// A process may hold the device under a name of its own (a container given it as another
// device): its descriptor's path names no wanted device, and the device number finds it.
TEST(PortHolders, AProcessHoldingThePortUnderAnotherNameIsFoundByTheDeviceNumber) {
  const Pty held;
  const Pty free;
  const OtherProcess terminal(held.SlavePath());
  const PortHolders holders =
      PortHolders::Find({{held.SlaveDevice(), "/dev/ttyUSB-as-this-program-knows-it"},
                         {free.SlaveDevice(), "/dev/ttyUSB-free"}});
  EXPECT_TRUE(Contains(holders.Holders(held.SlaveDevice()), terminal.Pid()));
  EXPECT_FALSE(holders.Held(free.SlaveDevice()));
  EXPECT_EQ(holders.stats().examined, 0);
  EXPECT_GE(holders.stats().byNumber, 1);
}

TEST(PortHolders, NoDeviceOrNoPathSearchesNothing) {
  const Pty held;
  const OtherProcess terminal(held.SlavePath());
  for (const std::vector<PortHolders::Device>& devices :
       {std::vector<PortHolders::Device>{}, {{held.SlaveDevice(), ""}}}) {
    const PortHolders holders = PortHolders::Find(devices);
    EXPECT_FALSE(holders.Held(held.SlaveDevice()));
    EXPECT_EQ(holders.stats().processes, 0);
  }
}

}  // namespace
}  // namespace tolvane
