/*
 * Reads dotted IPv4 and colon-separated IPv6 text into bytes, most significant first, and gives
 * nullopt for text that breaks the rules. Both parsers cut the text with Split, which keeps empty
 * parts so that a missing number is noticed. The IPv6 parser reads the two sides of "::"
 * separately as 16-bit groups, uses the IPv4 parser for a dotted tail, and then fills a zeroed
 * address from both ends.
 */
#include "serial/network/IpText.h"

#include <cstddef>
#include <vector>

namespace tolvane::network {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    // The parts are views into `text` and must not outlive its characters. Empty ones are kept:
    // "1..2" gives "1", "" and "2".
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::optional<std::uint16_t> ParseHexGroup(std::string_view group) {
  // Four hex digits at most keep the value within 16 bits. Failing on an empty group is what
  // rejects a single leading or trailing colon.
  if (group.empty() || group.size() > 4) return std::nullopt;
  unsigned value = 0;
  for (char c : group) {
    const int digit = HexValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<std::uint16_t>(value);
}

// The 16-bit groups of one side of "::" (empty text: none); an IPv4 tail counts as two.
std::optional<std::vector<std::uint16_t>> ParseGroups(std::string_view text, bool mayEndInIpv4) {
  std::vector<std::uint16_t> groups;
  if (text.empty()) return groups;
  const std::vector<std::string_view> parts = Split(text, ':');
  for (size_t i = 0; i < parts.size(); ++i) {
    if (mayEndInIpv4 && i + 1 == parts.size() && parts[i].find('.') != std::string_view::npos) {
      const auto v4 = ParseIpv4(parts[i]);
      if (!v4) return std::nullopt;
      groups.push_back(static_cast<std::uint16_t>(((*v4)[0] << 8) | (*v4)[1]));
      groups.push_back(static_cast<std::uint16_t>(((*v4)[2] << 8) | (*v4)[3]));
      continue;
    }
    const auto group = ParseHexGroup(parts[i]);
    if (!group) return std::nullopt;
    groups.push_back(*group);
  }
  return groups;
}

}  // namespace

std::optional<std::array<std::uint8_t, 4>> ParseIpv4(std::string_view text) {
  const std::vector<std::string_view> parts = Split(text, '.');
  if (parts.size() != 4) return std::nullopt;
  std::array<std::uint8_t, 4> bytes{};
  for (size_t i = 0; i < 4; ++i) {
    // Three digits at most, so the int cannot overflow. Leading zeros stay decimal: "010" is 10,
    // not octal 8.
    if (parts[i].empty() || parts[i].size() > 3) return std::nullopt;
    int value = 0;
    for (char c : parts[i]) {
      if (!IsDigit(c)) return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value > 255) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(value);
  }
  return bytes;
}

std::optional<std::array<std::uint8_t, 16>> ParseIpv6(std::string_view text) {
  const size_t gap = text.find("::");
  std::vector<std::uint16_t> head;
  std::vector<std::uint16_t> tail;
  if (gap == std::string_view::npos) {
    auto all = ParseGroups(text, true);
    if (!all || all->size() != 8) return std::nullopt;
    head = std::move(*all);
  } else {
    // Searching from gap + 1 also catches ":::", where the second "::" overlaps the first.
    if (text.find("::", gap + 1) != std::string_view::npos) return std::nullopt;
    auto before = ParseGroups(text.substr(0, gap), false);
    auto after = ParseGroups(text.substr(gap + 2), true);
    // At most 7, because "::" has to stand for at least one zero group.
    if (!before || !after || before->size() + after->size() > 7) return std::nullopt;
    head = std::move(*before);
    tail = std::move(*after);
  }
  std::array<std::uint8_t, 16> bytes{};
  const auto put = [&](size_t index, std::uint16_t group) {
    bytes[2 * index] = static_cast<std::uint8_t>(group >> 8);
    bytes[2 * index + 1] = static_cast<std::uint8_t>(group & 0xff);
  };
  for (size_t i = 0; i < head.size(); ++i) put(i, head[i]);
  // The tail is aligned to the end: for "::1" its one group goes to index 8 - 1 + 0 = 7, bytes 14
  // and 15, and the gap stays zero.
  for (size_t i = 0; i < tail.size(); ++i) put(8 - tail.size() + i, tail[i]);
  return bytes;
}

}  // namespace tolvane::network
