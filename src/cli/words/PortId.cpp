/*
 * Answers questions about a port, names it and parses it from a typed word. Each answer turns on
 * whether `network` is set: without it the port is a local one, known by its COM number.
 */
#include "cli/words/PortId.h"

#include <cctype>

#include "cli/words/PortWords.h"

namespace tolvane::cli {
namespace {

bool FileNameSafe(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

}  // namespace

bool PortId::RateIsTheServers() const {
  return network && network->kind == NetworkKind::RawSocket;
}

bool PortId::CrossesTheNetwork() const {
  return network && !IsLoopback(*network);
}

std::string PortId::Name() const {
  return network ? network->Name() : ComName(com);
}

std::string PortId::FileName() const {
  if (!network) return ComName(com);
  std::string host;
  // Characters outside letters, digits, '.', '-' and '_' become '_', so the colons of an address
  // cannot end up in a file name.
  for (const char c : network->host) host += FileNameSafe(c) ? c : '_';
  return std::string(SchemeName(network->kind)) + "-" + host + "-" + std::to_string(network->port);
}

bool operator<(const PortId& a, const PortId& b) {
  // When just one of the two is a network port, the local one comes first.
  if (a.IsNetwork() != b.IsNetwork()) return !a.IsNetwork();
  if (!a.IsNetwork()) return a.com < b.com;
  return a.Name() < b.Name();
}

std::optional<PortId> ParsePortWord(const std::string& word) {
  // Zero is no valid COM number, so it can stand for "not this form" and lets the word be tried as
  // a network address.
  if (const int com = ParseComNumber(word); com != 0) return PortId::Com(com);
  if (std::optional<NetworkAddress> address = ParseNetworkAddress(word)) {
    return PortId::Network(std::move(*address));
  }
  return std::nullopt;
}

}  // namespace tolvane::cli
