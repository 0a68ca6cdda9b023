#pragma once

#include <optional>
#include <utility>
#include <string>

#include "serial/NetworkPort.h"

namespace tolvane::cli {

// A port a command runs on: a COM port of this machine by its number, or a serial port behind
// a device server on the network.
struct PortId {
  int com = 0;                              // the COM number; 0 for a network port
  std::optional<NetworkAddress> network{};  // where the device server is

  static PortId Com(int number) { return {number, std::nullopt}; }
  static PortId Network(NetworkAddress address) { return {0, std::move(address)}; }

  bool IsNetwork() const { return network.has_value(); }
  // No port: a report about the run as a whole.
  bool Empty() const { return com == 0 && !network; }
  // A plain TCP port passes bytes only: the rate is the server's, and no rate may be set or
  // tried through it.
  bool RateIsTheServers() const;
  // Whether what is sent there leaves this machine.
  bool CrossesTheNetwork() const;
  // "com5", "rfc2217://bench-3:7001".
  std::string Name() const;
  // A form of the name that any file system takes in a file name: "com5",
  // "rfc2217-bench-3-7001".
  std::string FileName() const;

  bool operator==(const PortId&) const = default;
};

// Local ports by number first, then network ports by name.
bool operator<(const PortId& a, const PortId& b);

// "com5", "COM 5", "5", "rfc2217://HOST:PORT" or "socket://HOST:PORT"; nothing when the word is
// none of these.
std::optional<PortId> ParsePortWord(const std::string& word);

}  // namespace tolvane::cli
