/*
 * Opens a network port in stages: rate check, TCP connection, session setup, then the port object
 * that takes over the socket. A stage that fails ends the open with a result that names the device
 * and the cause. `port` is assigned in the last stage, so what the caller had in it survives a
 * failure. Progress goes to the event sink along the way.
 */
#include <memory>
#include <utility>

#include "serial/NetworkPort.h"
#include "serial/network/Deadline.h"
#include "serial/network/NetworkSerialPort.h"
#include "serial/network/SessionOpen.h"
#include "serial/network/TcpConnect.h"

namespace tolvane {
namespace {

OpenResult ConnectFailed(const network::Connection& connection) {
  OpenResult result;
  // Every connect failure with a specific cause counts as NoDevice; an unspecific one stays Other.
  result.problem = connection.failure == network::ConnectFailure::Other ? OpenProblem::Other
                                                                         : OpenProblem::NoDevice;
  result.systemError = connection.systemError;
  result.detail = connection.detail;
  return result;
}

}  // namespace

OpenResult OpenNetworkPort(const NetworkAddress& address, int baud,
                           std::unique_ptr<SerialPort>& port, const NetworkOpenOptions& options) {
  const std::string name = address.Name();
  // Has to come before the cast to uint32_t below, where -1 would turn into 4294967295. A raw
  // session is not given the rate, so its value is not checked.
  if (address.kind == NetworkKind::Rfc2217 && baud <= 0) {
    OpenResult result{OpenStatus::ConfigFailed, OpenProblem::RateRefused};
    result.device = name;
    result.detail = "no such rate: " + std::to_string(baud);
    return result;
  }
  network::Tell(options.events, "connecting to " + name);
  network::Connection connection =
      network::ConnectTcp(address.host, address.port, options.connectTimeoutMs);
  if (!connection.socket.IsOpen()) {
    network::Tell(options.events, "no connection: " + connection.detail);
    OpenResult result = ConnectFailed(connection);
    result.device = name;
    return result;
  }
  network::Tell(options.events, "connected to " + name);
  // Stays null for a raw session, which makes NetworkSerialPort pass bytes through without telnet
  // escaping.
  std::unique_ptr<telnet::ComPortClient> client;
  OpenResult result =
      address.kind == NetworkKind::Rfc2217
          ? network::OpenComPortSession(connection.socket, static_cast<std::uint32_t>(baud),
                                        options, client)
          : network::OpenRawSession(connection.socket, options);
  result.device = name;
  if (result.status != OpenStatus::Opened) {
    network::Tell(options.events, "open failed: " + result.detail);
    return result;
  }
  port = std::make_unique<network::NetworkSerialPort>(std::move(connection.socket),
                                                      std::move(client), options.events);
  return result;
}

}  // namespace tolvane
