#pragma once

#include <string>

#include <sys/types.h>

namespace tolvane::testing {

// A private temporary directory (mode 0700) under $TMPDIR or /tmp, removed with everything in
// it at the end. The one temporary directory of every test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Creates path()/name with exactly `mode` (the umask does not apply) and returns its path.
  std::string MakeDir(const std::string& name, mode_t mode = 0700) const;
  // Creates a regular file path()/name holding `text`, creating parent directories.
  std::string WriteFile(const std::string& name, const std::string& text) const;
  // Creates the symlink path()/name -> target, creating parent directories.
  std::string Symlink(const std::string& name, const std::string& target) const;

 private:
  std::string path_;
};

}  // namespace tolvane::testing
