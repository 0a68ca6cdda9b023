#pragma once

#include <string>

#include "serial/network/TcpSocket.h"

// Connecting to a host and port, trying every address the name has, all within one limit.
namespace tolvane::network {

enum class ConnectFailure { None, HostNotFound, Refused, Unreachable, TimedOut, Other };

struct Connection {
  TcpSocket socket;  // open on success
  ConnectFailure failure = ConnectFailure::None;
  int systemError = 0;
  std::string detail;  // a short line for the user, on failure
};

Connection ConnectTcp(const std::string& host, int port, int timeoutMs);

// "5 s" or "1500 ms": how a limit reads in a message.
std::string DurationText(int milliseconds);

}  // namespace tolvane::network
