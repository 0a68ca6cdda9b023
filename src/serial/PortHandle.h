#pragma once

#include <string>

namespace tolvane {

// A terminal device opened for this program alone. Two locks together: TIOCEXCL turns away
// later opens by unprivileged users, and an flock() on the device turns away every other
// open that also asks for it, root's and this process's own included. Closing releases both.
class PortHandle {
 public:
  PortHandle() = default;
  ~PortHandle();
  PortHandle(PortHandle&& other) noexcept;
  PortHandle& operator=(PortHandle&& other) noexcept;
  PortHandle(const PortHandle&) = delete;
  PortHandle& operator=(const PortHandle&) = delete;

  // Fails (returns an invalid handle) when the path cannot be opened, is not a terminal, or
  // someone already holds it exclusively by either lock.
  static PortHandle OpenExclusive(const std::string& path);
  // The same for `name` relative to the open directory `atFd` (or AT_FDCWD).
  static PortHandle OpenExclusive(int atFd, const std::string& name);

  bool Valid() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  void Close();

 private:
  explicit PortHandle(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace tolvane
