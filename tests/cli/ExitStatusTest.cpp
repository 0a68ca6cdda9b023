// What a set's exit status and rows say when only part of it took: 0 everything in force, 1
// nothing changed, 3 some of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SimulatedPort.h"

namespace tolvane::testing {
namespace {

bool Received(const ModuleSimulator& module, const std::string& name) {
  const std::vector<std::string> heard = module.commandsReceived();
  return std::any_of(heard.begin(), heard.end(),
                     [&](const std::string& command) { return command.starts_with(name); });
}

struct StatusCase {
  std::string what;
  SimFaults faults;
  std::vector<std::string> words;
  int status;
  std::vector<std::string> rows;  // each at the start of a line of standard output
  std::string says;               // on standard error; empty: nothing there
  std::string neverSent;          // a command that must not go out
};

TEST(PartialSet, TheExitStatusTellsAllFromPartFromNothing) {
  const std::vector<StatusCase> cases{
      {"every setting taken",
       {},
       {"power=High", "bandwidth=10M"},
       0,
       {"bandwidth  changed   20M -> 10M", "power      changed   Middle -> High"},
       "",
       ""},
      {"a refused bandwidth beside a changed power",
       {.refuseOn = {"AT^SBW"}},
       {"power=High", "bandwidth=10M"},
       3,
       {"bandwidth  failed    20M -> 10M: read back 20M (Set Bandwidth Failed!)",
        "power      changed   Middle -> High"},
       "applied in part",
       ""},
      {"every set refused",
       {.refuseOn = {"AT^SBW", "AT^SPWR"}},
       {"power=High", "bandwidth=10M"},
       1,
       {"bandwidth  failed    20M -> 10M", "power      failed    Middle -> High"},
       "nothing was changed",
       ""},
      // The module said it took the power, but reading it back fails.
      {"an acknowledged set that cannot be read back",
       {.silentOn = {"AT^GPWR"}},
       {"power=High"},
       3,
       {"power      unconfirmed unknown -> High (Set Power Done!; read back: Get Power Failed!)"},
       "applied in part",
       ""},
      // The module took the bandwidth without a word; nothing more is risked on it.
      {"a silent set stops the sending",
       {.silentOn = {"AT^SBW"}},
       {"power=High", "bandwidth=10M", "mode=tx"},
       3,
       {"bandwidth  changed   20M -> 10M", "power      not sent  Middle -> High",
        "mode       not sent  p2p -> tx"},
       "the module did not answer the bandwidth set; no further setting was sent",
       "AT^SPWR"},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatedPorts ports;
    ModuleSimulator* module = ports.Start({}, c.faults);
    ASSERT_NE(module, nullptr);
    std::vector<std::string> args{"set", "--port", "com2000", "--baud", "115200"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    const CliResult set = ports.Run(args);
    EXPECT_EQ(set.status, c.status) << set.out << set.err;
    for (const std::string& row : c.rows) {
      EXPECT_NE(("\n" + set.out).find("\n" + row), std::string::npos) << row << "\n" << set.out;
    }
    if (c.says.empty()) {
      EXPECT_EQ(set.err, "");
    } else {
      EXPECT_NE(set.err.find(c.says), std::string::npos) << set.err;
    }
    if (!c.neverSent.empty()) {
      EXPECT_FALSE(Received(*module, c.neverSent)) << c.neverSent;
    }
  }
}

// The module took the new rate, but the port cannot be opened again at it: nothing can be read
// back, so what the module acknowledged is unconfirmed, not failed, and the user is told where
// the module is now.
TEST(PartialSet, APortLostAfterARateChangeLeavesTheAcknowledgedSettingsUnconfirmed) {
  SimulatedPorts ports;
  ModuleSimulator* module = ports.Start({}, {.unlinkAfterAnswerTo = "AT^SBR"});
  ASSERT_NE(module, nullptr);
  const CliResult set =
      ports.Run({"set", "--port", "com2000", "--baud", "115200", "power=High", "uart-baud=9600"});
  EXPECT_EQ(set.status, 3) << set.out << set.err;
  EXPECT_NE(set.out.find("power      unconfirmed Middle -> High (Set Power Done!; not read back: "
                         "cannot open com2000"),
            std::string::npos)
      << set.out;
  EXPECT_NE(set.out.find("uart-baud  unconfirmed 115200 -> 9600 (Set Baudrate Done!; not read "
                         "back: cannot open com2000"),
            std::string::npos)
      << set.out;
  EXPECT_NE(set.err.find("the module now listens at 9600 baud"), std::string::npos) << set.err;
  EXPECT_NE(set.err.find("tolvane-config detect --port com2000"), std::string::npos) << set.err;
  EXPECT_EQ(module->settings().uartBaud, 9600);
  EXPECT_EQ(module->settings().power, 3);
}

}  // namespace
}  // namespace tolvane::testing
