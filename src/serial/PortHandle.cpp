#include "serial/PortHandle.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tolvane {
namespace {

// A terminal already marked exclusive belongs to someone else: root can open it anyway, but
// must not take it over, nor clear the mark when letting go.
bool MarkedExclusive(int fd) {
  int exclusive = 0;
  return ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

bool TakeExclusively(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
  if (MarkedExclusive(fd)) return false;
  return ::ioctl(fd, TIOCEXCL) == 0;
}

}  // namespace

PortHandle::~PortHandle() { Close(); }

PortHandle::PortHandle(PortHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

PortHandle& PortHandle::operator=(PortHandle&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

PortHandle PortHandle::OpenExclusive(const std::string& path) {
  return OpenExclusive(AT_FDCWD, path);
}

PortHandle PortHandle::OpenExclusive(int atFd, const std::string& name) {
  const int fd = ::openat(atFd, name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  if (!TakeExclusively(fd)) {
    ::close(fd);    // closing drops the flock if it was taken; the exclusive mark is not ours
    errno = EBUSY;  // held by someone else, whatever the failed step left in errno
    return {};
  }
  return PortHandle(fd);
}

void PortHandle::Close() {
  if (fd_ < 0) return;
  // Some terminals (a pseudo-terminal's slave side, for one) keep their state after the last
  // close; lift the mark so the next user is not turned away. Fails harmlessly on a hung-up
  // line. close() also releases the flock. It is not retried on EINTR: the descriptor is gone.
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace tolvane
