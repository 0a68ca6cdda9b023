#pragma once

#include <string>

namespace tolvane::testing {

// A TCP connection held open for as long as the object lives: another client of a server.
class TcpHold {
 public:
  TcpHold(const std::string& host, int port);
  ~TcpHold();
  TcpHold(const TcpHold&) = delete;
  TcpHold& operator=(const TcpHold&) = delete;

  bool connected() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace tolvane::testing
