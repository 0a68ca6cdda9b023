#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "ServerConnection.h"

namespace tolvane::testing {

// A server on 127.0.0.1 at a port the system picks, on a thread of its own: it accepts one
// connection at a time and runs the script on it. What each connection received is kept for
// the test to read once the server has finished.
class FakeTcpServer {
 public:
  using Script = std::function<void(ServerConnection&)>;

  explicit FakeTcpServer(Script script);
  ~FakeTcpServer();
  FakeTcpServer(const FakeTcpServer&) = delete;
  FakeTcpServer& operator=(const FakeTcpServer&) = delete;

  int port() const { return port_; }
  // The destructor ends a script still running by shutting its connection down.
  // Waits for the script of the first connection to end (it must end on its own) and returns
  // what that connection received; empty when no client came.
  std::string FirstTranscript();

 private:
  void Serve();

  Script script_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> current_{-1};  // the connection a script runs on, shut down on destruction
  std::atomic<bool> firstDone_{false};
  std::string firstTranscript_;  // written by the server thread before firstDone_ is set
  std::thread thread_;
};

}  // namespace tolvane::testing
