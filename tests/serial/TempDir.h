#pragma once

#include <string>

#include <sys/types.h>

namespace tolvane::testing {

// A private temporary directory (mode 0700), removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // Creates Path()/name with exactly `mode` (the umask does not apply) and returns its path.
  std::string MakeDir(const std::string& name, mode_t mode) const;
  // Creates a regular file Path()/name holding `text`, creating parent directories.
  std::string WriteFile(const std::string& name, const std::string& text) const;
  // Creates the symlink Path()/name -> target, creating parent directories.
  std::string Symlink(const std::string& name, const std::string& target) const;

 private:
  std::string path_;
};

}  // namespace tolvane::testing
