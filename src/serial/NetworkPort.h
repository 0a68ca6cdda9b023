#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "serial/SerialPort.h"

// A serial port reached through a serial device server on the network: either the telnet
// COM-PORT-OPTION protocol, which also carries the line settings, or plain TCP, where the
// server's own settings hold.
namespace tolvane {

enum class NetworkKind { Rfc2217, RawSocket };

struct NetworkAddress {
  NetworkKind kind = NetworkKind::Rfc2217;
  std::string host;  // as given, IPv6 without its brackets
  int port = 0;      // 1..65535
  std::string Name() const;  // "rfc2217://host:port", "socket://[::1]:7001"
  bool operator==(const NetworkAddress&) const = default;
};

// "rfc2217" or "socket", as the address's name spells it.
std::string_view SchemeName(NetworkKind kind);

// "rfc2217://HOST:PORT" or "socket://HOST:PORT" (scheme case-insensitive; HOST a name, IPv4 or
// [IPv6]; PORT 1..65535, digits only); nullopt for anything else (no scheme, empty host,
// missing or bad port, unbracketed IPv6, trailing text, path or user parts...).
std::optional<NetworkAddress> ParseNetworkAddress(std::string_view text);

// True when the address surely names this machine (localhost, 127.0.0.0/8, ::1). A name is
// not resolved for this.
bool IsLoopback(const NetworkAddress& address);

// One line per event worth a trace: connecting, connected, each option negotiated or refused,
// the rate the server confirmed, a refusal text, the connection dropped. Never data bytes.
using PortEventSink = std::function<void(std::string_view)>;

struct NetworkOpenOptions {
  int connectTimeoutMs = 5000;  // name lookup + TCP connect
  int replyTimeoutMs = 2000;    // negotiation and the rate's reply
  PortEventSink events{};
  // How long a plain TCP open waits for a server that refuses by a line of text and a close.
  int refusalWaitMs = 200;
};

// Connects and, for RFC 2217, negotiates and sets `baud`, 8 data bits, no parity, 1 stop bit,
// no flow control, DTR and RTS off; for RawSocket `baud` is ignored (the server's rate holds).
// `port` is only replaced on success. On failure `OpenResult::detail` says why in one short
// line for the user.
OpenResult OpenNetworkPort(const NetworkAddress& address, int baud,
                           std::unique_ptr<SerialPort>& port,
                           const NetworkOpenOptions& options = {});

}  // namespace tolvane
