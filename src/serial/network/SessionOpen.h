#pragma once

#include <cstdint>
#include <memory>

#include "serial/NetworkPort.h"
#include "serial/SerialPort.h"
#include "serial/network/ComPortClient.h"
#include "serial/network/TcpSocket.h"

// The part of an open that follows the TCP connect, one for each kind of server. Each returns
// an Opened result or the failure; data that came before the open is dropped.
namespace tolvane::network {

// Negotiates COM-PORT-OPTION and sets the line up; on success `client` holds the session.
OpenResult OpenComPortSession(TcpSocket& socket, std::uint32_t baud,
                              const NetworkOpenOptions& options,
                              std::unique_ptr<telnet::ComPortClient>& client);
// Waits a moment for a server that turns the client away with a line of text and a close.
OpenResult OpenRawSession(TcpSocket& socket, const NetworkOpenOptions& options);

}  // namespace tolvane::network
