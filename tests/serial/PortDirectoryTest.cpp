/*
 * Checks which port directories are accepted and how a COM number becomes a device path. The first
 * tests build good and spoiled directories and compare the verdict and the reported problem. The
 * later ones look up numbers against the links in a directory and against the fixed table that
 * applies when there is no link or the directory is refused. Most lookups compare path text only,
 * so their targets need not exist; the test that swaps directories opens real pseudo-terminals to
 * see which one was reached.
 */
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Pty.h"
#include "TempDir.h"
#include "UntrustedDirectories.h"
#include "serial/PortDirectory.h"
#include "serial/PortHandle.h"
#include "serial/PortNaming.h"
#include "serial/SerialPort.h"

namespace tolvane {
namespace {

using testing::Pty;
using testing::TempDir;

constexpr uid_t kSomeoneElse = 65534;

// A directory that is fine in every way but its owner. Root gives a temporary one away;
// anyone else already has such a directory at hand in /usr.
std::string DirectoryOwnedBySomeoneElse(const TempDir& temp) {
  if (::geteuid() != 0) return "/usr";
  const std::string dir = temp.MakeDir("foreign", 0700);
  if (::chown(dir.c_str(), kSomeoneElse, kSomeoneElse) != 0) return {};
  return dir;
}

TEST(PortDirectoryTrust, OnlyAPrivateRealDirectoryOfTheUserIsTrusted) {
  TempDir temp;
  struct Case {
    std::string name;
    std::string path;
    bool trusted;
  };
  const std::string privateDir = temp.MakeDir("private", 0700);
  // The rows turn on write access, not read access: 0750 and 0755 pass, while 0720 and 0702 fail.
  // The sticky bit does not make up for a directory that all may write to, and a link is refused
  // even though its target passes in the first row.
  const Case cases[] = {
      {"0700", privateDir, true},
      {"0750 (group may read)", temp.MakeDir("grouped", 0750), true},
      {"0755 (anyone may read)", temp.MakeDir("readable", 0755), true},
      {"0777", temp.MakeDir("open", 0777), false},
      {"0720 (group may write)", temp.MakeDir("groupwrite", 0720), false},
      {"0702 (others may write)", temp.MakeDir("otherwrite", 0702), false},
      {"1777 (sticky, like /tmp)", temp.MakeDir("sticky", 01777), false},
      {"symlink to a private directory", temp.Symlink("alias", privateDir), false},
      {"a file", temp.WriteFile("file", "x"), false},
      {"missing", temp.path() + "/missing", false},
      {"empty path", "", false},
      {"owned by someone else", DirectoryOwnedBySomeoneElse(temp), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty path is refused as well, so a failed chown would let this row pass without testing
    // ownership.
    if (c.name == "owned by someone else") {
      ASSERT_FALSE(c.path.empty());
    }
    const PortDirectory directory = PortDirectory::Open("", c.path);
    EXPECT_EQ(directory.Trusted(), c.trusted);
    // A problem is reported exactly when the directory is refused.
    EXPECT_EQ(directory.Problem().empty(), c.trusted) << directory.Problem();
  }
}

// The fallback port directory lives in /tmp, where another local user may make its top
// directory before ours and then swap what lies below. Each case builds top/ports and then
// spoils one directory on the way; `culprit` is the one the problem must name.
TEST(PortDirectoryTrust, EveryDirectoryFromTheTopDownMustBeTheUsersOwnAndPrivate) {
  // The first two fields are the arguments for opening the directory. The third is the path looked
  // for in the problem text, and when empty it marks the chain as one to accept.
  struct Chain {
    std::string top;
    std::string ports;
    std::string culprit;  // empty: trusted
  };
  using Spoil = std::function<Chain(const TempDir&, const std::string& top)>;
  const auto plain = [](const TempDir& temp, const std::string& top) {
    return Chain{top, temp.MakeDir("top/ports", 0700), ""};
  };
  const auto withTopMode = [](mode_t mode) {
    // The mode is captured by copy because the returned function runs after this call has ended.
    // The chmod sets the mode exactly, as the umask does not apply to it.
    return [mode](const TempDir& temp, const std::string& top) {
      const std::string ports = temp.MakeDir("top/ports", 0700);
      ::chmod(top.c_str(), mode);
      return Chain{top, ports, top};
    };
  };
  struct Case {
    std::string name;
    Spoil spoil;
  };
  std::vector<Case> cases = {
      {"every directory private", plain},
      {"top writable by its group", withTopMode(0770)},
      {"top sticky and writable by all, as /tmp", withTopMode(01777)},
      {"ports writable by others",
       [](const TempDir& temp, const std::string& top) {
         return Chain{top, temp.MakeDir("top/ports", 0702), temp.path() + "/top/ports"};
       }},
      {"a symlink on the way down",
       [](const TempDir& temp, const std::string& top) {
         temp.MakeDir("top/real/ports", 0700);
         temp.Symlink("top/link", "real");
         // Both the directory holding the link and the final one are private, so the link alone is
         // the fault. The problem must name the link and not the directory it leads to.
         return Chain{top, top + "/link/ports", top + "/link"};
       }},
      {"the top itself a symlink to a private directory",
       [](const TempDir& temp, const std::string&) {
         const std::string real = temp.MakeDir("real", 0700);
         temp.MakeDir("real/ports", 0700);
         const std::string link = temp.Symlink("alias", real);
         return Chain{link, link + "/ports", link};
       }},
      {"ports outside the top",
       [](const TempDir& temp, const std::string& top) {
         // This directory is private and would pass by itself; it fails because it does not lie
         // below the top. The top is the path that the problem names.
         return Chain{top, temp.MakeDir("elsewhere", 0700), top};
       }},
  };
  if (::geteuid() == 0) {
    cases.push_back({"top made by another user", [](const TempDir& temp, const std::string& top) {
                       const std::string ports = temp.MakeDir("top/ports", 0700);
                       // An ASSERT macro returns without a value on failure, which a function that
                       // returns a Chain cannot do, so this is an EXPECT.
                       EXPECT_EQ(::chown(top.c_str(), kSomeoneElse, kSomeoneElse), 0);
                       return Chain{top, ports, top};
                     }});
  } else {
    // Without root no directory can be given away; the writable tops above stand in for the
    // one another user made, which could hold anything that user likes.
    std::cout << "[   NOTE   ] not root: a top directory owned by another user cannot be made; "
                 "the cases of a top others may write to stand in for it\n";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tree for each row keeps one row's modes, owners and links out of the next.
    const TempDir temp;
    const std::string top = temp.MakeDir("top", 0700);
    const Chain chain = c.spoil(temp, top);
    const PortDirectory directory = PortDirectory::Open(chain.top, chain.ports);
    EXPECT_EQ(directory.Trusted(), chain.culprit.empty()) << directory.Problem();
    if (!chain.culprit.empty()) {
      EXPECT_NE(directory.Problem().find(chain.culprit), std::string::npos) << directory.Problem();
      // Port 1 is in the table as well, so the answer tells the two sources apart: /dev/ttyUSB7
      // would mean that the refused directory was still read.
      PortLocations where;
      where.deviceRoot = "/devroot";
      where.portDirectoryTop = chain.top;
      where.portDirectory = chain.ports;
      ::symlink("/dev/ttyUSB7", (chain.ports + "/com1").c_str());
      EXPECT_EQ(DevicePathFor(where, 1), "/devroot/ttyS0");  // the table, not the link
    }
  }
}

// Links are followed relative to the directory handle that was checked: a directory swapped
// in under the same name afterwards is never consulted, and a relative link's target is found
// beside the link that was checked.
TEST(PortDirectoryTrust, WhatWasCheckedIsWhatIsUsed) {
  TempDir temp;
  Pty checked;
  Pty swappedIn;
  const std::string top = temp.MakeDir("top", 0700);
  temp.MakeDir("top/ports/adapters", 0700);
  temp.Symlink("top/ports/adapters/mine", checked.SlavePath());
  temp.Symlink("top/ports/com300", "adapters/mine");
  PortLocations where;
  where.portDirectoryTop = top;
  where.portDirectory = top + "/ports";
  const PortDirectory directory = PortDirectory::Open(where);
  ASSERT_TRUE(directory.Trusted()) << directory.Problem();

  // An open directory handle follows the directory through a rename, whereas its old path now
  // leads to whatever is made there next. The lines below rebuild the same names with links to the
  // second pseudo-terminal.
  ASSERT_EQ(::rename((top + "/ports").c_str(), (top + "/moved").c_str()), 0);
  temp.MakeDir("top/ports/adapters", 0700);
  temp.Symlink("top/ports/adapters/mine", swappedIn.SlavePath());
  temp.Symlink("top/ports/com300", "adapters/mine");

  const ComDevice device = LocateCom(where, directory, 300);
  // The path shown still uses the configured directory name, though the directory itself is now
  // called moved. It also stops at the target of com300 and does not go on through the second link
  // to the pseudo-terminal.
  EXPECT_EQ(device.shown, top + "/ports/adapters/mine");
  const PortHandle handle = PortHandle::OpenExclusive(device.atFd, device.name);
  ASSERT_TRUE(handle.Valid());
  struct stat st {};
  ASSERT_EQ(::fstat(handle.Fd(), &st), 0);
  // Both trees use the same names, so the device number is what proves that the first
  // pseudo-terminal was opened.
  EXPECT_EQ(st.st_rdev, checked.SlaveDevice());
}

TEST(DevicePathFor, FixedTableCoversFiveFamiliesOf256) {
  PortLocations where;
  where.deviceRoot = "/devroot";
  struct Case {
    int number;
    std::string path;
  };
  // Subtract one, then divide by 256: the quotient picks the family and the remainder is the
  // index. For 513 that is 512, giving family 2 and index 0, so ttyACM0; for 1280 it is 1279,
  // giving family 4 and index 255, so rfcomm255. The rows sit on both edges of each family, and
  // 1281 is the first number past the table.
  const Case cases[] = {
      {1, "/devroot/ttyS0"},       {10, "/devroot/ttyS9"},        {256, "/devroot/ttyS255"},
      {257, "/devroot/ttyUSB0"},   {512, "/devroot/ttyUSB255"},   {513, "/devroot/ttyACM0"},
      {768, "/devroot/ttyACM255"}, {769, "/devroot/ttyAMA0"},     {1024, "/devroot/ttyAMA255"},
      {1025, "/devroot/rfcomm0"},  {1280, "/devroot/rfcomm255"},  {1281, ""},
      {2048, ""},                  {2049, ""},                    {0, ""},
      {-1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(DevicePathFor(where, c.number), c.path);
  }
}

class PortDirectoryLinks : public ::testing::Test {
 protected:
  // Link com1 competes with a table entry, com2048 has no table entry to fall back on, and com2049
  // lies just past the highest number that is looked up.
  void SetUp() override {
    where_.deviceRoot = "/devroot";
    where_.portDirectory = temp_.MakeDir("ports", 0700);
    temp_.Symlink("ports/com1", "/dev/ttyUSB7");
    temp_.Symlink("ports/com300", "adapters/mine");  // relative to the directory
    temp_.Symlink("ports/com2048", "/dev/ttyACM3");
    temp_.Symlink("ports/com2049", "/dev/ttyACM4");
    temp_.Symlink("ports/com5", "/nowhere/at/all");
  }

  TempDir temp_;
  PortLocations where_;
};

TEST_F(PortDirectoryLinks, LinksTakePrecedenceOverTheTableUpToCom2048) {
  struct Case {
    int number;
    std::string path;
  };
  // Port 5 would be ttyS4 by the table, so its row shows that the table does not step in for a
  // link with a missing target.
  const Case cases[] = {
      {1, "/dev/ttyUSB7"},
      {2, "/devroot/ttyS1"},  // no link: the table
      {300, where_.portDirectory + "/adapters/mine"},
      {5, "/nowhere/at/all"},  // a link that leads nowhere still decides
      {2048, "/dev/ttyACM3"},
      {2049, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(DevicePathFor(where_, c.number), c.path);
  }
}

// The base fixture has already made a good directory with its links when the test body spoils it,
// so the links are there to be found and only the lost trust keeps them out.
class UntrustedPortDirectoryLinks
    : public PortDirectoryLinks,
      public ::testing::WithParamInterface<testing::UntrustedDirectory> {};

TEST_P(UntrustedPortDirectoryLinks, AreIgnoredEntirely) {
  ASSERT_TRUE(testing::Spoil(GetParam(), temp_, where_));
  EXPECT_EQ(DevicePathFor(where_, 1), "/devroot/ttyS0");
  // By the table, 300 is 299 after subtracting one, which is 256 + 43 and so the second family at
  // index 43. Port 2048 has neither a table entry nor a usable link, which leaves it empty.
  EXPECT_EQ(DevicePathFor(where_, 300), "/devroot/ttyUSB43");
  EXPECT_EQ(DevicePathFor(where_, 2048), "");
  ::chmod(temp_.path().c_str(), 0700);
}

INSTANTIATE_TEST_SUITE_P(PortDirectory, UntrustedPortDirectoryLinks,
                         ::testing::ValuesIn(testing::kUntrustedDirectories),
                         [](const ::testing::TestParamInfo<testing::UntrustedDirectory>& row) {
                           // GoogleTest builds the test name from this, so each row's name must be
                           // unique, not empty, and made of letters, digits and underscores.
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace tolvane
