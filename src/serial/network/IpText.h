#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Numeric IP addresses as text, read without the system's help so that the same rules hold
// on every platform and nothing is looked up.
namespace tolvane::network {

// Dotted decimal, exactly four parts of 0..255 in plain digits.
std::optional<std::array<std::uint8_t, 4>> ParseIpv4(std::string_view text);
// Colon-separated hex groups with at most one "::" and an optional dotted IPv4 tail; no zone.
std::optional<std::array<std::uint8_t, 16>> ParseIpv6(std::string_view text);

}  // namespace tolvane::network
