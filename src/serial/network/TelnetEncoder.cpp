/*
 * Builds the client's telnet messages as byte strings and converts baud rates to and from four
 * bytes. The rate and one-byte forms both go through the string_view ComPortMessage, which does
 * the framing and escaping, so their callers must pass values that are not yet escaped.
 */
#include "serial/network/TelnetEncoder.h"

#include "serial/network/TelnetCodes.h"

namespace tolvane::telnet {

std::string EscapeData(std::string_view data) {
  std::string wire;
  wire.reserve(data.size());
  for (char c : data) {
    wire.push_back(c);
    if (static_cast<std::uint8_t>(c) == kIac) wire.push_back(c);
  }
  return wire;
}

std::string OptionMessage(std::uint8_t verb, std::uint8_t option) {
  return {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
}

std::string ComPortMessage(std::uint8_t command, std::string_view value) {
  std::string message{static_cast<char>(kIac), static_cast<char>(kSb),
                      static_cast<char>(kOptionComPort), static_cast<char>(command)};
  // Only the value is escaped; the framing IACs must stay single to be read as commands.
  message += EscapeData(value);
  message += static_cast<char>(kIac);
  message += static_cast<char>(kSe);
  return message;
}

std::string ComPortMessage(std::uint8_t command, std::uint8_t value) {
  const char byte = static_cast<char>(value);
  return ComPortMessage(command, std::string_view(&byte, 1));
}

std::string ComPortRateMessage(std::uint32_t baud) {
  return ComPortMessage(comport::kSetBaudRate, RateBytes(baud));
}

std::string RateBytes(std::uint32_t baud) {
  // 115200 is 0x0001C200 and gives the bytes 00 01 C2 00.
  return {static_cast<char>(baud >> 24), static_cast<char>((baud >> 16) & 0xff),
          static_cast<char>((baud >> 8) & 0xff), static_cast<char>(baud & 0xff)};
}

std::uint32_t RateFromBytes(std::string_view value) {
  if (value.size() != 4) return 0;
  std::uint32_t baud = 0;
  // The unsigned cast keeps a byte such as 0xC2 from being sign-extended over the higher bits
  // where char is signed.
  for (char c : value) baud = (baud << 8) | static_cast<std::uint8_t>(c);
  return baud;
}

}  // namespace tolvane::telnet
