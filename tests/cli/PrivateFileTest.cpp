/*
 * Runs two ways of creating a file through the same checks: one call that writes it whole, and one
 * that opens a fresh file for the caller to fill. Both are wrapped in functions of one signature,
 * so each parameterized test runs once for each. A test prepares what is already at the path,
 * calls the writer, then looks at the type, mode and text of the result and at the names left in
 * its directory.
 */
#include "cli/PrivateFile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ReadWholeFile.h"
#include "TempDir.h"

namespace tolvane {
namespace {

using testing::ReadWholeFile;
using testing::TempDir;

// Both ways of making a file that may hold a code, as one call writing `text` to `path`.
using Writer = std::function<bool(const std::string& path, const std::string& text, mode_t mode,
                                  std::string& error)>;

bool WriteAtomically(const std::string& path, const std::string& text, mode_t mode,
                     std::string& error) {
  return cli::WriteFileAtomically(path, text, mode, error);
}

// Writes through the stream that CreateFreshFile opens. When it gives none, error holds the reason
// and there is nothing to close.
bool WriteFresh(const std::string& path, const std::string& text, mode_t mode, std::string& error) {
  std::FILE* file = cli::CreateFreshFile(path, mode, error);
  if (file == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose comes first so that the file is closed even after a short write; with ok in front, &&
  // would skip it. Its result counts because buffered bytes may fail only when they are flushed
  // here.
  return std::fclose(file) == 0 && ok;
}

// Lists a directory without its . and .. entries. readdir gives names in no fixed order, so they
// are sorted to be compared with a fixed list.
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

struct WriterCase {
  const char* name;
  Writer write;
};

class PrivateFile : public ::testing::TestWithParam<WriterCase> {
 protected:
  TempDir dir_;
};

// What may already be at the path: nothing, a file others can read, a link to someone's file,
// a link to nowhere. Afterwards the path holds a new file of the mode asked for, a link's
// target is untouched and no temporary file is left beside it.
TEST_P(PrivateFile, MakesANewFileOfItsModeAndReplacesALinkWithoutFollowingIt) {
  struct Before {
    const char* what;
    std::function<void(const TempDir&, const std::string& path)> make;
  };
  // Each state is made in a directory where out already exists. The victim lies beside out rather
  // than in it, so out should end up with the one name target.
  const std::vector<Before> befores{
      {"nothing", [](const TempDir&, const std::string&) {}},
      {"a file readable by all",
       [](const TempDir& dir, const std::string&) {
         ::chmod(dir.WriteFile("out/target", "old").c_str(), 0666);
       }},
      {"a link to another file",
       [](const TempDir& dir, const std::string&) {
         dir.Symlink("out/target", dir.WriteFile("victim", "not yours"));
       }},
      {"a dangling link",
       [](const TempDir& dir, const std::string&) {
         dir.Symlink("out/target", dir.path() + "/nowhere");
       }},
  };
  // The mask can be read only by setting another, so the second call puts it back at once. New
  // files lose its bits: a mode of 0666 under a mask of 022 gives 0644.
  const mode_t umask = ::umask(0);
  ::umask(umask);
  int round = 0;
  for (const Before& before : befores) {
    for (const mode_t mode : {cli::kPrivateMode, cli::kSharedMode}) {
      SCOPED_TRACE(std::string(before.what) + " mode " + std::to_string(mode));
      // A new directory each round, so that a file made by one round is not what the next one
      // finds.
      TempDir dir;
      dir.MakeDir("out");
      const std::string path = dir.path() + "/out/target";
      before.make(dir, path);
      // The round runs from 1 to 8, four states times two modes, so each file has a text of its
      // own to match.
      const std::string text = "code 482913, round " + std::to_string(++round) + "\n";
      std::string error;
      ASSERT_TRUE(GetParam().write(path, text, mode, error)) << error;
      struct stat st {};
      ASSERT_EQ(::lstat(path.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_mode & 0777, mode & ~umask);
      EXPECT_EQ(ReadWholeFile(path), text);
      EXPECT_EQ(Names(dir.path() + "/out"), std::vector<std::string>{"target"});
      if (std::string(before.what) == "a link to another file") {
        EXPECT_EQ(ReadWholeFile(dir.path() + "/victim"), "not yours");
      }
      // Writing through the dangling link would have created this file.
      EXPECT_NE(::access((dir.path() + "/nowhere").c_str(), F_OK), 0);
    }
  }
}

// A directory cannot be replaced by a file, so both ways must fail, name the path in the error and
// clear away any temporary file.
TEST_P(PrivateFile, ADirectoryAtThePathIsAnErrorAndLeavesNothingBehind) {
  dir_.MakeDir("out/target");
  std::string error;
  EXPECT_FALSE(GetParam().write(dir_.path() + "/out/target", "x", cli::kPrivateMode, error));
  EXPECT_NE(error.find("cannot write " + dir_.path() + "/out/target: "), std::string::npos)
      << error;
  EXPECT_EQ(Names(dir_.path() + "/out"), std::vector<std::string>{"target"});
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Ways, PrivateFile,
                         ::testing::Values(WriterCase{"Atomically", WriteAtomically},
                                           WriterCase{"Fresh", WriteFresh}),
                         [](const auto& way) { return std::string(way.param.name); });

}  // namespace
}  // namespace tolvane
