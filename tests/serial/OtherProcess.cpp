/*
 * Forks child processes that stand in for other programs, and ties their lives to the object by
 * two pipes. Over the first the child reports in one byte whether its open succeeded, and the
 * constructor waits for that. Nothing is ever written to the second: the child blocks reading it
 * until the parent closes its end.
 */
#include "OtherProcess.h"

#include <algorithm>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvane::testing {

namespace {

// Closes every descriptor but the standard ones and those of `keep`, in ascending order. Runs
// in the child of a fork, so it allocates nothing.
void CloseAllBut(const std::vector<int>& keep) {
  unsigned next = 3;
  for (const int fd : keep) {
    // With 5 and 9 kept, this closes 3 to 4 and 6 to 8, and the last call closes everything from
    // 10 up.
    if (static_cast<unsigned>(fd) > next) ::close_range(next, static_cast<unsigned>(fd) - 1, 0);
    next = static_cast<unsigned>(fd) + 1;
  }
  ::close_range(next, ~0U, 0);
}

}  // namespace

OtherProcess::OtherProcess(const std::string& holdOpen, std::vector<int> keep) {
  int ready[2];
  int release[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (::pipe2(release, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  keep.push_back(ready[1]);
  keep.push_back(release[0]);
  std::sort(keep.begin(), keep.end());
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::close(release[1]);
    // This also drops release ends inherited from earlier objects, which would otherwise keep
    // those children waiting.
    CloseAllBut(keep);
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
  // A throwing constructor runs no destructor, so the child is released and reaped here.
  if (!told || status != 'y') {
    ::close(release_);
    ::waitpid(pid_, nullptr, 0);
    throw std::runtime_error("the other process could not open " + holdOpen);
  }
}

OtherProcess::~OtherProcess() {
  // Close before waiting, or the child would never end.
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
