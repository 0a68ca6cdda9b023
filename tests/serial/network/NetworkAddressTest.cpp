/*
 * Checks the text form of network addresses in three ways: parsing into kind, host and port,
 * writing back with Name(), and judging from the host text whether it means this machine. Each
 * test walks a table and prints the failing text, so a new rule is usually one more row. No
 * connection is made.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "serial/NetworkPort.h"

namespace tolvane {
namespace {

struct AddressCase {
  const char* text;
  std::optional<NetworkAddress> parsed;
};

// These build the expected values; an IPv6 host is given without brackets, as the parser is to
// return it.
NetworkAddress Rfc(const char* host, int port) { return {NetworkKind::Rfc2217, host, port}; }
NetworkAddress Raw(const char* host, int port) { return {NetworkKind::RawSocket, host, port}; }

// The scheme matches in any case while the host keeps its own, as in Server-1.example. Ports run
// from 1 to 65535, in digits alone, and brackets may hold only an IPv6 address without a zone.
const AddressCase kAddressCases[] = {
    {"rfc2217://localhost:7001", Rfc("localhost", 7001)},
    {"RFC2217://Server-1.example:1", Rfc("Server-1.example", 1)},
    {"socket://192.168.1.20:65535", Raw("192.168.1.20", 65535)},
    {"Socket://[::1]:7002", Raw("::1", 7002)},
    {"rfc2217://[fe80::1:2]:23", Rfc("fe80::1:2", 23)},
    {"rfc2217://[::ffff:10.0.0.1]:23", Rfc("::ffff:10.0.0.1", 23)},
    {"localhost:7001", std::nullopt},                 // no scheme
    {"telnet://localhost:7001", std::nullopt},        // another scheme
    {"rfc2217:/localhost:7001", std::nullopt},
    {"rfc2217://:7001", std::nullopt},                // empty host
    {"rfc2217://localhost", std::nullopt},            // no port
    {"rfc2217://localhost:", std::nullopt},
    {"rfc2217://localhost:0", std::nullopt},
    {"rfc2217://localhost:65536", std::nullopt},
    {"rfc2217://localhost:123456", std::nullopt},
    {"rfc2217://localhost:+80", std::nullopt},
    {"rfc2217://localhost:80a", std::nullopt},
    {"rfc2217://localhost:7001/", std::nullopt},      // trailing text, path
    {"rfc2217://localhost:7001/dev/ttyS0", std::nullopt},
    {"rfc2217://localhost:7001 ", std::nullopt},
    {"rfc2217://user@localhost:7001", std::nullopt},  // user part
    {"rfc2217://::1:7001", std::nullopt},             // unbracketed IPv6
    {"rfc2217://[::1]", std::nullopt},
    {"rfc2217://[::1]7001", std::nullopt},
    {"rfc2217://[]:7001", std::nullopt},
    {"rfc2217://[localhost]:7001", std::nullopt},
    {"rfc2217://[1::2::3]:7001", std::nullopt},
    {"rfc2217://[::1%eth0]:7001", std::nullopt},
    {"rfc2217://local host:7001", std::nullopt},
    {"", std::nullopt},
};

TEST(NetworkAddressTest, ParsesGoodFormsAndRejectsEverythingElse) {
  for (const AddressCase& c : kAddressCases) {
    EXPECT_EQ(ParseNetworkAddress(c.text), c.parsed) << c.text;
  }
}

// Without the brackets the port could not be told from the last group of an IPv6 address, and the
// name would not parse back.
TEST(NetworkAddressTest, NameBracketsIpv6AndParsesBackToTheSameAddress) {
  const struct {
    NetworkAddress address;
    const char* name;
  } cases[] = {{Rfc("localhost", 7001), "rfc2217://localhost:7001"},
               {Raw("::1", 7001), "socket://[::1]:7001"},
               {Raw("10.1.2.3", 80), "socket://10.1.2.3:80"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.address.Name(), c.name);
    EXPECT_EQ(ParseNetworkAddress(c.name), c.address) << c.name;
  }
}

TEST(NetworkAddressTest, LoopbackOnlyWhenTheTextSurelyNamesThisMachine) {
  const struct {
    const char* host;
    bool loopback;
  } cases[] = {
      {"localhost", true},      {"LocalHost", true},          {"localhost.", true},
      {"127.0.0.1", true},      {"127.255.3.4", true},        {"::1", true},
      {"0:0:0:0:0:0:0:1", true}, {"::ffff:127.0.0.1", true},  {"128.0.0.1", false},
      {"10.0.0.1", false},      {"::2", false},               {"::", false},
      {"1::1", false},          {"localhost.example", false}, {"mybox", false},
      {"127.0.0", false},       {"127.0.0.256", false},
  };
  for (const auto& c : cases) {
    // The port is a filler; just the host varies between rows.
    EXPECT_EQ(IsLoopback(Rfc(c.host, 1)), c.loopback) << c.host;
  }
}

}  // namespace
}  // namespace tolvane
