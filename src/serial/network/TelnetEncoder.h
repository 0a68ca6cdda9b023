#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Builds what the client sends: data with 0xFF doubled, option messages and COM-PORT-OPTION
// subnegotiations.
namespace tolvane::telnet {

// `data` as it goes on the wire: every 0xFF doubled.
std::string EscapeData(std::string_view data);
// IAC `verb` `option`.
std::string OptionMessage(std::uint8_t verb, std::uint8_t option);
// IAC SB COM-PORT-OPTION `command` `value` IAC SE, 0xFF in the value doubled.
std::string ComPortMessage(std::uint8_t command, std::string_view value);
// The same with one byte, or a rate as four bytes in network order.
std::string ComPortMessage(std::uint8_t command, std::uint8_t value);
std::string ComPortRateMessage(std::uint32_t baud);
// The four bytes of a rate in network order, and back (a value of another length reads as 0).
std::string RateBytes(std::uint32_t baud);
std::uint32_t RateFromBytes(std::string_view value);

}  // namespace tolvane::telnet
