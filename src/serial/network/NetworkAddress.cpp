#include <algorithm>
#include <cctype>
#include <string>

#include "serial/NetworkPort.h"
#include "serial/network/IpText.h"

namespace tolvane {
namespace {

constexpr std::string_view kSchemeSeparator = "://";

struct Scheme {
  std::string_view name;
  NetworkKind kind;
};
constexpr Scheme kSchemes[] = {{"rfc2217", NetworkKind::Rfc2217},
                               {"socket", NetworkKind::RawSocket}};

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  // The unsigned char matters: std::tolower is undefined for most of the negative values that a
  // plain char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::optional<NetworkKind> KindOfScheme(std::string_view scheme) {
  const std::string lower = Lowercase(scheme);
  for (const Scheme& known : kSchemes) {
    if (lower == known.name) return known.kind;
  }
  return std::nullopt;
}



// A host name or IPv4 address: letters, digits, dots, hyphens, underscores; no other part of
// an address (user, path, port) can hide in it then.
bool IsPlainHost(std::string_view host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == '_';
  });
}

std::optional<int> ParsePort(std::string_view text) {
  // Five digits at most, so the int cannot overflow; "65536" passes here and fails the range check
  // below. Leading zeros are accepted: "00080" is port 80.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return std::nullopt;
  return value;
}

// "[v6]:port" or "host:port" into host and port text.
std::optional<std::pair<std::string_view, std::string_view>> SplitHostPort(std::string_view rest) {
  if (rest.starts_with('[')) {
    const size_t close = rest.find(']');
    // When nothing follows the bracket, as in "[::1]", the substr is empty rather than out of
    // range, and the address is rejected for its missing port.
    if (close == std::string_view::npos || rest.substr(close + 1, 1) != ":") return std::nullopt;
    const std::string_view host = rest.substr(1, close - 1);
    if (!network::ParseIpv6(host)) return std::nullopt;
    return std::pair{host, rest.substr(close + 2)};
  }
  // An IPv6 address without brackets fails: "::1:80" has an empty host, and "fe80::1:80" leaves
  // ":1:80", which ParsePort rejects.
  const size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, colon);
  if (!IsPlainHost(host)) return std::nullopt;
  return std::pair{host, rest.substr(colon + 1)};
}

}  // namespace

std::string_view SchemeName(NetworkKind kind) {
  for (const Scheme& known : kSchemes) {
    if (known.kind == kind) return known.name;
  }
  return "?";
}

std::string NetworkAddress::Name() const {
  const bool bracket = host.find(':') != std::string::npos;
  return std::string(SchemeName(kind)) + "://" + (bracket ? "[" + host + "]" : host) + ":" +
         std::to_string(port);
}

std::optional<NetworkAddress> ParseNetworkAddress(std::string_view text) {
  const size_t separator = text.find(kSchemeSeparator);
  if (separator == std::string_view::npos) return std::nullopt;
  const auto kind = KindOfScheme(text.substr(0, separator));
  if (!kind) return std::nullopt;
  const auto parts = SplitHostPort(text.substr(separator + kSchemeSeparator.size()));
  if (!parts) return std::nullopt;
  const auto port = ParsePort(parts->second);
  if (!port) return std::nullopt;
  return NetworkAddress{*kind, std::string(parts->first), *port};
}

// A host name other than localhost gives false, even if it would resolve to this machine.
bool IsLoopback(const NetworkAddress& address) {
  std::string host = Lowercase(address.host);
  if (host.ends_with('.')) host.pop_back();  // the fully qualified form of the same name
  if (host == "localhost") return true;
  if (const auto v4 = network::ParseIpv4(host)) return (*v4)[0] == 127;
  const auto v6 = network::ParseIpv6(host);
  if (!v6) return false;
  const auto& b = *v6;
  const bool zeroHead = std::all_of(b.begin(), b.begin() + 10, [](auto x) { return x == 0; });
  const bool onlyLastByte = zeroHead && b[10] == 0 && b[11] == 0 && b[12] == 0 && b[13] == 0 &&
                            b[14] == 0 && b[15] == 1;
  const bool mappedLoopbackV4 = zeroHead && b[10] == 0xff && b[11] == 0xff && b[12] == 127;
  return onlyLastByte || mappedLoopbackV4;
}

}  // namespace tolvane
