// How --port names are read: the forms a port may take, and names spread over several words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/words/PortWords.h"

namespace tolvane::cli {
namespace {

TEST(PortWords, EachFormNamesItsPortAndNothingElseIsAPort) {
  struct Case {
    std::string word;
    std::string name;  // empty: no port
    std::string fileName{};
  };
  const std::vector<Case> cases{
      {"com5", "com5", "com5"},
      {"COM 12", "com12", "com12"},
      {"2048", "com2048", "com2048"},
      {"com0", ""},
      {"com2049", ""},
      {"rfc2217://bench-3:7001", "rfc2217://bench-3:7001", "rfc2217-bench-3-7001"},
      {"socket://10.0.0.7:4001", "socket://10.0.0.7:4001", "socket-10.0.0.7-4001"},
      {"rfc2217://[fe80::1]:7001", "rfc2217://[fe80::1]:7001", "rfc2217-fe80__1-7001"},
      {"rfc2217://bench-3", ""},
      {"golden.json", ""},
      {"all", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const std::optional<PortId> port = ParsePortWord(c.word);
    // Guards the dereferences below. A mismatch ends the whole test, so the rows after it are not
    // tried.
    ASSERT_EQ(port.has_value(), !c.name.empty());
    if (!port) continue;
    EXPECT_EQ(port->Name(), c.name);
    EXPECT_EQ(ForPort("{com}.trace", *port), c.fileName + ".trace");
  }
}

// Every further port word gets a --port of its own put before it. The first word that is no port
// ends this, be it a file, a setting, an option or a bare --.
TEST(PortWords, NamesAfterOnePortOptionEachGetTheirOwnUpToTheFirstWordThatIsNoPort) {
  using Words = std::vector<std::string>;
  struct Case {
    Words args;
    Words spread;
  };
  const std::vector<Case> cases{
      {{"read", "--port", "com5", "com6"}, {"read", "--port", "com5", "--port", "com6"}},
      {{"apply", "--port", "com5", "com6", "golden.json"},
       {"apply", "--port", "com5", "--port", "com6", "golden.json"}},
      {{"verify", "--port", "com5", "rfc2217://bench-3:7001", "--baud", "auto", "g.json"},
       {"verify", "--port", "com5", "--port", "rfc2217://bench-3:7001", "--baud", "auto",
        "g.json"}},
      {{"set", "--port=com5", "com6", "power=High"},
       {"set", "--port=com5", "--port", "com6", "power=High"}},
      // Its first name is taken as it is, checked later; a comma list stays one word.
      {{"read", "--port", "com5,com6", "--baud", "57600"},
       {"read", "--port", "com5,com6", "--baud", "57600"}},
      {{"read", "--port", "nonsense", "com6"}, {"read", "--port", "nonsense", "--port", "com6"}},
      // A port's name elsewhere is the command's own.
      {{"apply", "--port", "com5", "golden.json", "com6"},
       {"apply", "--port", "com5", "golden.json", "com6"}},
      {{"apply", "--port", "com5", "--", "com6"}, {"apply", "--port", "com5", "--", "com6"}},
      {{"read", "--port"}, {"read", "--port"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // Rows with equal args and spread check that the words come back untouched, as for a --port
    // with nothing after it.
    EXPECT_EQ(SpreadPortNames(c.args), c.spread);
  }
}

}  // namespace
}  // namespace tolvane::cli
