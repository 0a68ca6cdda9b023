#pragma once

#include <string>
#include <vector>

// A host name or numeric address turned into the addresses to try, within a time limit of
// its own (the system's lookup call cannot be given one).
namespace tolvane::network {

struct SocketAddress {
  int family = 0;
  std::string bytes;  // the system's socket address structure, as it came
};

struct AddressLookup {
  std::vector<SocketAddress> addresses;  // in the order the system prefers; empty on failure
  bool notFound = false;                 // the name does not exist
  bool timedOut = false;                 // no answer within the limit
  std::string detail;                    // the system's words for any other failure
};

// Numeric addresses are answered at once; a name is looked up on a thread of its own, which
// is left to finish alone when the limit passes first.
AddressLookup LookUpAddresses(const std::string& host, int port, int timeoutMs);

}  // namespace tolvane::network
