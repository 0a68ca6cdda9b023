/*
 * Tries the addresses the host resolves to in order and keeps the first socket that connects; any
 * failure just leaves connected() false.
 */
#include "TcpHold.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tolvane::testing {

TcpHold::TcpHold(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return;
  for (const addrinfo* at = found; at != nullptr && fd_ < 0; at = at->ai_next) {
    fd_ = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
    if (fd_ >= 0 && ::connect(fd_, at->ai_addr, at->ai_addrlen) != 0) {
      ::close(fd_);
      // Back to -1, so that the loop goes on to the next address.
      fd_ = -1;
    }
  }
  ::freeaddrinfo(found);
}

TcpHold::~TcpHold() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace tolvane::testing
