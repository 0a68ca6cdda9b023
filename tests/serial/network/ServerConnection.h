#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace tolvane::testing {

// The server's end of one accepted connection, as a fake server's script sees it. Every wait
// is bounded: a client that misbehaves fails the test instead of hanging it.
class ServerConnection {
 public:
  explicit ServerConnection(int fd) : fd_(fd) {}
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  // Sends all of `bytes`; false once the client has gone.
  bool Send(std::string_view bytes);
  // Reads until what came so far contains `wanted` (true), or the client closed or
  // `limit` passed (false).
  bool ReadUntil(std::string_view wanted, std::chrono::milliseconds limit);
  // Reads until the client closes its end (true) or `limit` passes.
  bool ReadUntilClosed(std::chrono::milliseconds limit);
  // Takes in whatever has arrived, without waiting.
  void ReadAvailable();
  // Closes the connection at once.
  void Close();

  // Every byte the client sent so far.
  const std::string& received() const { return received_; }

 private:
  // One wait and read; false when the client closed or nothing came within `limit`.
  bool ReadSome(std::chrono::milliseconds limit);

  int fd_;
  std::string received_;
  bool clientClosed_ = false;
};

}  // namespace tolvane::testing
