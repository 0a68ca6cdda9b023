// A profile in another encoding than UTF-8 is named for what it is, so that a user whose shell
// wrote it that way knows what to change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cli/files/Profile.h"

namespace tolvane::testing {
namespace {

constexpr const char* kProfileJson =
    R"({"format": "tolvane-profile", "schema": 1, "settings": {"power": "High"}})";

// The text as UTF-16 of either byte order, each ASCII character with a zero byte beside it.
std::string Utf16(const std::string& ascii, bool littleEndian, bool byteOrderMark) {
  std::string bytes = byteOrderMark ? (littleEndian ? "\xFF\xFE" : "\xFE\xFF") : "";
  for (const char c : ascii) {
    bytes += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return bytes;
}

class ProfileFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/profile-encoding-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override {
    ::unlink(path().c_str());
    ::rmdir(dir_.c_str());
  }
  std::string path() const { return dir_ + "/profile.json"; }
  void Write(const std::string& bytes) const { std::ofstream(path(), std::ios::binary) << bytes; }

 private:
  std::string dir_;
};

TEST_F(ProfileFile, Utf16IsNamedWhateverItsByteOrder) {
  struct Case {
    const char* what;
    bool littleEndian;
    bool byteOrderMark;
  };
  const std::vector<Case> cases{
      {"PowerShell 5.1's >: little-endian with a mark", true, true},
      {"big-endian with a mark", false, true},
      {"little-endian without a mark", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(Utf16(kProfileJson, c.littleEndian, c.byteOrderMark));
    std::string error;
    EXPECT_FALSE(cli::LoadProfile(path(), error).has_value());
    EXPECT_NE(error.find(path() + " is UTF-16 text"), std::string::npos) << error;
    EXPECT_NE(error.find("PowerShell"), std::string::npos) << error;
  }
}

// UTF-8, with or without the mark PowerShell's Out-File -Encoding utf8 writes, is read.
TEST_F(ProfileFile, Utf8IsReadWithOrWithoutAByteOrderMark) {
  for (const std::string& mark : {std::string(), std::string("\xEF\xBB\xBF")}) {
    SCOPED_TRACE(mark.empty() ? "no mark" : "mark");
    Write(mark + kProfileJson);
    std::string error;
    const std::optional<cli::Profile> profile = cli::LoadProfile(path(), error);
    ASSERT_TRUE(profile.has_value()) << error;
    ASSERT_EQ(profile->settings.size(), 1u);
  }
}

}  // namespace
}  // namespace tolvane::testing
