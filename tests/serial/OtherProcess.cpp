#include "OtherProcess.h"

#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvane::testing {

OtherProcess::OtherProcess(const std::string& holdOpen) {
  int ready[2];
  int release[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (::pipe2(release, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::close(release[1]);
    const int held =
        holdOpen.empty() ? 0 : ::open(holdOpen.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    const char status = held >= 0 ? 'y' : 'n';
    [[maybe_unused]] const ssize_t told = ::write(ready[1], &status, 1);
    char byte;
    while (::read(release[0], &byte, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_ = release[1];
  char status = 'n';
  const bool told = ::read(ready[0], &status, 1) == 1;
  ::close(ready[0]);
  if (!told || status != 'y') {
    ::close(release_);
    ::waitpid(pid_, nullptr, 0);
    throw std::runtime_error("the other process could not open " + holdOpen);
  }
}

OtherProcess::~OtherProcess() {
  if (release_ >= 0) ::close(release_);
  if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}

pid_t OtherProcess::DeadPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  if (child < 0 || ::waitpid(child, nullptr, 0) != child) throw std::runtime_error("fork failed");
  return child;
}

}  // namespace tolvane::testing
