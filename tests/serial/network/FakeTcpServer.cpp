/*
 * Listens before its thread starts, so a client may connect as soon as the constructor returns,
 * then serves connections in turn until destruction. The first transcript is handed to the test's
 * thread through firstDone_.
 */
#include "FakeTcpServer.h"

#include <chrono>
#include <stdexcept>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "WaitUntil.h"

namespace tolvane::testing {

FakeTcpServer::FakeTcpServer(Script script) : script_(std::move(script)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener_, 4) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

FakeTcpServer::~FakeTcpServer() {
  stopping_ = true;
  const int running = current_.load();
  if (running >= 0) ::shutdown(running, SHUT_RDWR);
  thread_.join();
  ::close(listener_);
}

void FakeTcpServer::Serve() {
  while (!stopping_) {
    pollfd watch{listener_, POLLIN, 0};
    // The 20 ms limit lets an idle server notice stopping_.
    if (::poll(&watch, 1, 20) <= 0) continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ServerConnection connection(fd);
    current_ = fd;
    // Testing stopping_ after setting current_ mirrors the destructor, which does the reverse:
    // either it sees this connection and shuts it down, or the script is not started.
    if (!stopping_) script_(connection);
    current_ = -1;
    if (!firstDone_) {
      firstTranscript_ = connection.received();
      firstDone_ = true;
    }
  }
}

std::string FakeTcpServer::FirstTranscript() {
  if (!WaitUntil([this] { return firstDone_.load(); })) return {};
  return firstTranscript_;
}

}  // namespace tolvane::testing
