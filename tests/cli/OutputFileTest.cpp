// The files a command writes: a file that may hold the code replaces only a regular file, as
// a new file of its owner's; any other file is written as any tool writes one.
#include "cli/platform/OutputFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Pty.h"
#include "ReadWholeFile.h"
#include "TempDir.h"

namespace tolvane {
namespace {

using cli::FileSecrecy;
using testing::ReadWholeFile;
using testing::TempDir;

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(dir.c_str());
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

mode_t Umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

mode_t LinkMode(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// What may be at the path before a file is written there, and what a write must leave.
struct Before {
  const char* what;
  std::function<void(const TempDir&, const std::string& path)> make;
  bool privateWritten;  // a file that may hold the code is written, not refused
  const char* refusal;  // when refused, the error names this
};

const std::string kText = "code 482913\n";

const std::vector<Before>& Befores() {
  static const std::vector<Before> befores{
      {"nothing", [](const TempDir&, const std::string&) {}, true, ""},
      {"a file readable by all",
       [](const TempDir& dir, const std::string&) {
         ::chmod(dir.WriteFile("out/target", "old").c_str(), 0666);
       },
       true, ""},
      {"a link to another file",
       [](const TempDir& dir, const std::string& path) {
         ::symlink(dir.WriteFile("victim", "not yours").c_str(), path.c_str());
       },
       false, "is a symbolic link"},
      {"a dangling link",
       [](const TempDir& dir, const std::string& path) {
         ::symlink((dir.path() + "/nowhere").c_str(), path.c_str());
       },
       false, "is a symbolic link"},
      {"a directory", [](const TempDir&, const std::string& path) { ::mkdir(path.c_str(), 0700); },
       false, "is a directory"},
  };
  return befores;
}

// A file that may hold the code: only a regular file or nothing at the path is replaced, by a
// new file of the owner alone, and nothing else is left beside it; anything else is refused
// and left as it was.
TEST(PrivateOutputFile, ReplacesOnlyARegularFileWithANewFileOfItsOwner) {
  const mode_t mask = Umask();
  for (const Before& before : Befores()) {
    SCOPED_TRACE(before.what);
    TempDir dir;
    dir.MakeDir("out");
    const std::string path = dir.path() + "/out/target";
    before.make(dir, path);
    const mode_t was = LinkMode(path);
    std::string error;
    const bool written = cli::WriteWholeFile(path, kText, FileSecrecy::MayHoldCode, error);
    EXPECT_EQ(written, before.privateWritten) << error;
    EXPECT_EQ(Names(dir.path() + "/out"), std::vector<std::string>{"target"});
    if (written) {
      EXPECT_TRUE(S_ISREG(LinkMode(path)));
      EXPECT_EQ(LinkMode(path) & 0777, 0600 & ~mask);
      EXPECT_EQ(ReadWholeFile(path), kText);
    } else {
      EXPECT_NE(error.find(path + " " + before.refusal), std::string::npos) << error;
      EXPECT_EQ(LinkMode(path), was) << "what was there changed";
    }
    EXPECT_NE(::access((dir.path() + "/nowhere").c_str(), F_OK), 0);
    if (std::string(before.what) == "a link to another file") {
      EXPECT_EQ(ReadWholeFile(dir.path() + "/victim"), "not yours");
    }
  }
}

// A file without the code is written as any tool writes one: through a link, in place.
TEST(PlainOutputFile, FollowsALinkAndWritesARegularFileInPlace) {
  const mode_t mask = Umask();
  for (const Before& before : Befores()) {
    SCOPED_TRACE(before.what);
    TempDir dir;
    dir.MakeDir("out");
    const std::string path = dir.path() + "/out/target";
    before.make(dir, path);
    std::string error;
    const bool written = cli::WriteWholeFile(path, kText, FileSecrecy::Plain, error);
    const bool directory = std::string(before.what) == "a directory";
    EXPECT_EQ(written, !directory) << error;
    if (directory) {
      EXPECT_NE(error.find(path + " is a directory"), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(ReadWholeFile(path), kText);
    const std::string what = before.what;
    if (what == "nothing") {
      EXPECT_EQ(LinkMode(path) & 0777, 0644 & ~mask);
    } else if (what == "a file readable by all") {
      EXPECT_EQ(LinkMode(path) & 0777, 0666u) << "the file itself was replaced";
    } else {
      EXPECT_TRUE(S_ISLNK(LinkMode(path))) << "the link was replaced";
    }
  }
}

// A device and a named pipe: written in place as plain output, refused for the code.
TEST(OutputFile, ADeviceOrANamedPipeIsWrittenInPlaceButNeverTakesTheCode) {
  TempDir dir;
  const std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  testing::Pty pty;
  for (const std::string& path : {fifo, pty.SlavePath()}) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_FALSE(cli::WriteWholeFile(path, kText, FileSecrecy::MayHoldCode, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  }
  EXPECT_TRUE(S_ISFIFO(LinkMode(fifo)));
  EXPECT_TRUE(S_ISCHR(LinkMode(pty.SlavePath())));

  std::string read;
  std::thread reader([&] { read = ReadWholeFile(fifo); });
  std::string error;
  EXPECT_TRUE(cli::WriteWholeFile(fifo, kText, FileSecrecy::Plain, error)) << error;
  reader.join();
  EXPECT_EQ(read, kText);
  EXPECT_TRUE(S_ISFIFO(LinkMode(fifo)));
  EXPECT_TRUE(cli::WriteWholeFile(pty.SlavePath(), kText, FileSecrecy::Plain, error)) << error;
  // The terminal turns the line end into CR LF.
  EXPECT_EQ(pty.ReceiveFromPort(kText.size() + 1, std::chrono::seconds(5)), "code 482913\r\n");
}

// Until it is complete, a file that may hold the code has no name; a temporary file that a
// killed run left beside the path is removed, one of a live process is not.
TEST(PrivateOutputFile, HasNoNameUntilClosedAndClearsWhatAKilledRunLeft) {
  TempDir dir;
  const std::string path = dir.path() + "/profile.json";
  // A process id above any the system hands out: that run is gone. Process 1 lives.
  dir.WriteFile(".profile.json.tolvane-4194305.tmp", kText);
  const std::string live = dir.WriteFile(".profile.json.tolvane-1.tmp", "init's");
  const std::string other = dir.WriteFile(".profile.json.other-4194305.tmp", "mine");
  cli::OutputFile file;
  std::string error;
  ASSERT_TRUE(file.Open(path, FileSecrecy::MayHoldCode, error)) << error;
  ASSERT_TRUE(file.Write(kText));
  const std::vector<std::string> whileOpen = Names(dir.path());
  EXPECT_EQ(std::count(whileOpen.begin(), whileOpen.end(), "profile.json"), 0);
  EXPECT_EQ(std::count(whileOpen.begin(), whileOpen.end(), ".profile.json.tolvane-4194305.tmp"), 0);
  ASSERT_TRUE(file.Close(error)) << error;
  EXPECT_EQ(ReadWholeFile(path), kText);
  EXPECT_EQ(ReadWholeFile(other), "mine");
  EXPECT_EQ(ReadWholeFile(live), "init's");
}

}  // namespace
}  // namespace tolvane
