#pragma once

#include <optional>
#include <string>
#include <unordered_set>

#include "serial/SerialPort.h"

namespace tolvane {

// The per-user port directory, opened once. It may send a COM number to any device, so it is
// only honoured when no one but the user could have put links there: every directory from the
// top down to it is a real directory (no symlink on the way), belongs to the effective user
// and may be written by neither group nor others. Each one is opened relative to the one
// checked before it and checked through its own handle, and every look-up afterwards goes
// through the last handle: what was checked is what is used, whatever is renamed meanwhile.
class PortDirectory {
 public:
  // Checks `where.portDirectory` from `where.portDirectoryTop` down (the directory alone when
  // no top is given; a directory outside the top is not trusted).
  static PortDirectory Open(const PortLocations& where);
  static PortDirectory Open(const std::string& top, const std::string& path);

  PortDirectory(PortDirectory&& other) noexcept;
  PortDirectory& operator=(PortDirectory&& other) noexcept;
  PortDirectory(const PortDirectory&) = delete;
  PortDirectory& operator=(const PortDirectory&) = delete;
  ~PortDirectory();

  bool Trusted() const { return fd_ >= 0; }
  // Why the directory is not trusted, naming the directory at fault; empty when it is.
  const std::string& Problem() const { return problem_; }
  const std::string& Path() const { return path_; }
  // The open directory, for look-ups relative to it; -1 when not trusted.
  int Fd() const { return fd_; }

  // The names in the directory, read once; none when it is not trusted or cannot be read.
  std::optional<std::unordered_set<std::string>> Names() const;

 private:
  PortDirectory(std::string path, int fd, std::string problem)
      : path_(std::move(path)), fd_(fd), problem_(std::move(problem)) {}

  std::string path_;
  int fd_ = -1;
  std::string problem_;
};

}  // namespace tolvane
