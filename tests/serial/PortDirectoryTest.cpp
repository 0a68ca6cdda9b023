#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempDir.h"
#include "serial/PortDirectory.h"
#include "serial/SerialPort.h"

namespace tolvane {
namespace {

using testing::TempDir;

// A directory that is fine in every way but its owner. Root gives a temporary one away;
// anyone else already has such a directory at hand in /usr.
std::string DirectoryOwnedBySomeoneElse(const TempDir& temp) {
  if (::geteuid() != 0) return "/usr";
  const std::string dir = temp.MakeDir("foreign", 0700);
  if (::chown(dir.c_str(), 65534, 65534) != 0) return {};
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
      {"missing", temp.Path() + "/missing", false},
      {"empty path", "", false},
      {"owned by someone else", DirectoryOwnedBySomeoneElse(temp), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.name == "owned by someone else") {
      ASSERT_FALSE(c.path.empty());
    }
    EXPECT_EQ(IsTrustedPortDirectory(c.path), c.trusted);
  }
}

TEST(DevicePathFor, FixedTableCoversFiveFamiliesOf256) {
  PortLocations where;
  where.deviceRoot = "/devroot";
  struct Case {
    int number;
    std::string path;
  };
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

TEST_F(PortDirectoryLinks, AnUntrustedDirectoryIsIgnoredEntirely) {
  const std::string alias = temp_.Symlink("alias", where_.portDirectory);
  const std::string realDirectory = where_.portDirectory;
  struct Case {
    std::string name;
    mode_t mode;
    bool throughSymlink;
  };
  const Case cases[] = {{"world-writable", 0777, false},
                        {"group-writable", 0720, false},
                        {"reached through a symlink", 0700, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::chmod(realDirectory.c_str(), c.mode), 0);
    where_.portDirectory = c.throughSymlink ? alias : realDirectory;
    EXPECT_EQ(DevicePathFor(where_, 1), "/devroot/ttyS0");
    EXPECT_EQ(DevicePathFor(where_, 300), "/devroot/ttyUSB43");
    EXPECT_EQ(DevicePathFor(where_, 2048), "");
  }
}

}  // namespace
}  // namespace tolvane
