#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// Telnet byte strings written out by value in the tests, independently of the encoder.
namespace tolvane::testing {

inline std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(static_cast<std::uint8_t>(value)));
  return bytes;
}

inline constexpr int IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240,
                     NOP = 241, COM_PORT = 44;

// What the client offers first: WILL and DO BINARY, WILL and DO SUPPRESS-GO-AHEAD, WILL
// COM-PORT-OPTION.
inline std::string ClientOffers() {
  return Bytes({IAC, WILL, 0, IAC, DO, 0, IAC, WILL, 3, IAC, DO, 3, IAC, WILL, COM_PORT});
}

// A COM-PORT-OPTION subnegotiation with its value bytes as given (already escaped).
inline std::string ComPort(std::initializer_list<int> commandAndValue) {
  return Bytes({IAC, SB, COM_PORT}) + Bytes(commandAndValue) + Bytes({IAC, SE});
}

// What the client sends once the rate is confirmed: 8 data bits, no parity, one stop bit, no
// flow control, DTR off, RTS off, purge of the server's receive buffer.
inline std::string ClientLineSettings() {
  return ComPort({2, 8}) + ComPort({3, 1}) + ComPort({4, 1}) + ComPort({5, 1}) +
         ComPort({5, 9}) + ComPort({5, 12}) + ComPort({12, 1});
}

}  // namespace tolvane::testing
