#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace tolvane::testing {

// Another program, as a child process that lives until the object goes: optionally holding a
// device open the plain way, with neither flock, exclusive mode nor lock file, as a serial
// terminal program might.
class OtherProcess {
 public:
  // It keeps none of this process's descriptors but `keep` (say, the master side of a test's
  // pseudo-terminal, which makes it that line's far end).
  explicit OtherProcess(const std::string& holdOpen = {}, std::vector<int> keep = {});
  ~OtherProcess();
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;

  pid_t Pid() const { return pid_; }

  // The id of a process that has ended.
  static pid_t DeadPid();

 private:
  pid_t pid_ = -1;
  int release_ = -1;  // closing it lets the child end
};

}  // namespace tolvane::testing
