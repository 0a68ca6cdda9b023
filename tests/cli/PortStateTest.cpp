// The ports command, and what every command says about a port it cannot open.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SimulatedPort.h"
#include "serial/PortHandle.h"

namespace tolvane::testing {
namespace {

using nlohmann::json;

// Used as both the user id and the group id when the tests run as root: it owns the program's
// directories and is the user the program runs as.
constexpr unsigned kNobody = 65534;

// Finds one port's entry in the output of ports --json. Parsing is done without exceptions, so
// output that is not JSON, not an object or not schema 1 gives a null value, as does a port that
// is not listed. Callers index the result as a const value, which throws on null, so a missing
// entry fails the test instead of passing unnoticed.
json PortEntry(const CliResult& result, const std::string& port) {
  const json document = json::parse(result.out, nullptr, false);
  if (!document.is_object() || document.value("schema", 0) != 1) return json();
  for (const json& entry : document["ports"]) {
    if (entry["port"] == port) return entry;
  }
  return json();
}

TEST(Ports, ListsASimulatedPortAsAvailableWithItsDevice) {
  SimulatedPorts ports;
  ModuleSimulator* module = ports.Start({});
  ASSERT_NE(module, nullptr);
  const CliResult table = ports.Run({"ports"});
  EXPECT_EQ(table.status, 0);
  EXPECT_NE(table.out.find("com2000  " + module->slavePath()), std::string::npos) << table.out;
  const json entry = PortEntry(ports.Run({"ports", "--json"}), "com2000");
  EXPECT_EQ(entry["device"], module->slavePath());
  EXPECT_EQ(entry["linked"], true);
  EXPECT_EQ(entry["state"], "available");
}

TEST(Ports, APortHeldByAnotherProgramIsNamedWithItsHolder) {
  SimulatedPorts ports;
  ModuleSimulator* module = ports.Start({});
  ASSERT_NE(module, nullptr);
  // The test process itself holds the port, so the holder the program must name is this process's
  // own id. The handle has to stay in scope across both runs below.
  PortHandle held = PortHandle::OpenExclusive(module->linkPath());
  ASSERT_TRUE(held.Valid());
  const std::string holder = "(pid " + std::to_string(::getpid()) + ")";
  const json entry = PortEntry(ports.Run({"ports", "--json"}), "com2000");
  EXPECT_EQ(entry["state"], "in-use");
  EXPECT_NE(entry["reason"].get<std::string>().find(holder), std::string::npos) << entry;
  const CliResult read = ports.Run({"read", "--port", "com2000", "--baud", "115200"});
  EXPECT_EQ(read.status, 2);
  EXPECT_NE(read.err.find("cannot open com2000: in use by"), std::string::npos) << read.err;
  EXPECT_NE(read.err.find(holder), std::string::npos) << read.err;
  // The refusal must come before anything is sent: the simulated module has seen no command.
  EXPECT_TRUE(module->commandsReceived().empty());
}

// With the machine's own ports out of sight, only the port directory's links are found.
TEST(Ports, FindingNoPortExitsOneAndAListedPortZero) {
  SimulatedPorts ports;
  for (const bool asJson : {false, true}) {
    // The fourth value asks for a terminal and the last one hides the machine's own ports. Without
    // hiding them, a real serial port on the test machine would turn the expected status 1 into 0.
    CliRun run{{"ports"}, ports.runtimeDir(), std::nullopt, false, true};
    if (asJson) run.args.push_back("--json");
    const CliResult none = RunCli(run);
    // This status means the ports could not be hidden, so it is told apart from the program's own
    // exit codes before those are checked.
    ASSERT_NE(none.status, kCannotHidePorts) << "no mount namespace for the program";
    EXPECT_EQ(none.status, 1) << none.out << none.err;
    if (asJson) {
      // The whole document is compared, so an extra key fails too. With --json the error is part
      // of the document; without it, standard output stays empty and the message goes to standard
      // error.
      EXPECT_EQ(json::parse(none.out, nullptr, false), (json{{"schema", 1},
                                                             {"command", "ports"},
                                                             {"ports", json::array()},
                                                             {"error", "no serial ports found"}}))
          << none.out;
    } else {
      EXPECT_EQ(none.out, "");
      EXPECT_NE(none.err.find("no serial ports found"), std::string::npos) << none.err;
    }
  }
  ASSERT_NE(ports.Start({}), nullptr);
  const CliResult one = RunCli({{"ports"}, ports.runtimeDir(), std::nullopt, false, true});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_NE(one.out.find("com2000"), std::string::npos) << one.out;
}

// A lock file left in the shared lock directory for the port's device, naming a live process
// (this test's): ports and a command that opens the port name the file and the process.
TEST(Ports, APortBlockedByALockFileNamesItsPathAndProcess) {
  SimulatedPorts ports;
  ModuleSimulator* module = ports.Start({});
  ASSERT_NE(module, nullptr);
  const std::string device = module->slavePath();
  ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
  // The prefix checked above is nine characters long, so /dev/pts/7 leaves "7" and gives the lock
  // name LCK..pts_7.
  const std::string lock = "/run/lock/LCK..pts_" + device.substr(9);
  {
    // Mode "wx" fails if the file already exists, so a lock that belongs to another program is
    // never overwritten, nor removed by the unlink further down.
    FILE* file = std::fopen(lock.c_str(), "wx");
    ASSERT_NE(file, nullptr) << lock;
    // The process id is right-aligned in ten columns, the usual text form of such lock files: 1234
    // is written after six spaces.
    std::fprintf(file, "%10d\n", static_cast<int>(::getpid()));
    std::fclose(file);
  }
  const std::string names = "lock file " + lock + " names ";
  const std::string pid = "(pid " + std::to_string(::getpid()) + ")";
  // Both runs finish before the lock is removed, and their results are checked only afterwards, so
  // a check that throws on a null entry cannot leave the file in the shared directory.
  const json entry = PortEntry(ports.Run({"ports", "--json"}), "com2000");
  const CliResult read = ports.Run({"read", "--port", "com2000", "--baud", "115200"});
  ::unlink(lock.c_str());
  EXPECT_EQ(entry["state"], "in-use");
  const std::string reason = entry["reason"].get<std::string>();
  EXPECT_NE(reason.find(names), std::string::npos) << reason;
  EXPECT_NE(reason.find(pid), std::string::npos) << reason;
  EXPECT_EQ(read.status, 2);
  EXPECT_NE(read.err.find("cannot open com2000: in use: " + names), std::string::npos) << read.err;
  EXPECT_NE(read.err.find(pid), std::string::npos) << read.err;
  EXPECT_TRUE(module->commandsReceived().empty());
}

TEST(Ports, ALinkToNoDeviceIsListedAsNoDevice) {
  SimulatedPorts ports;
  ASSERT_NE(ports.Start({}), nullptr);
  // Nothing is created at the link's target, so the link dangles. Such a port is still listed,
  // with a state of its own, rather than left out.
  std::filesystem::create_symlink(ports.runtimeDir() + "/unplugged",
                                  ports.portDirectory() + "/com2001");
  const json entry = PortEntry(ports.Run({"ports", "--json"}), "com2001");
  EXPECT_EQ(entry["state"], "no-device") << entry;
  const CliResult read = ports.Run({"read", "--port", "com2001", "--baud", "115200"});
  EXPECT_EQ(read.status, 2);
  EXPECT_NE(read.err.find("no device"), std::string::npos) << read.err;
}

struct NoRights {
  mode_t mode;       // the device's mode; its group is a group the program's user is not in
  std::string says;  // what the program advises
};

// The device is not for the user running the program: as root that needs another user (the
// test runs the program as nobody); as anyone else the test takes the rights away itself.
TEST(Ports, APortWithoutPermissionSaysSoAndWhatToDo) {
  const bool root = ::geteuid() == 0;
  // Where the system has no dialout group, the device gets group id 20 and the advice is expected
  // to show that number in place of a name.
  const group* dialout = ::getgrnam("dialout");
  const gid_t deviceGroup = dialout != nullptr ? dialout->gr_gid : 20;
  const std::string groupName = dialout != nullptr ? "dialout" : "20";
  // As root the test chooses the device's owner and group, so the full advice is known. Otherwise
  // they depend on who runs the test, and just the wording before the name is matched.
  const std::vector<NoRights> cases{
      {0600, root ? "no permission: only root may open" : "no permission: only"},
      {0660, "join the group \"" + (root ? groupName : std::string())},
  };
  for (const NoRights& c : cases) {
    SimulatedPorts ports;
    if (root) {
      // The program's runtime and port directories must be its user's.
      std::filesystem::create_directories(ports.portDirectory());
      // Each level is listed because chown does not descend into directories.
      for (const std::string& dir :
           {ports.runtimeDir(), ports.runtimeDir() + "/tolvane-assistant", ports.portDirectory()}) {
        ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
      }
    }
    ModuleSimulator* module = ports.Start({});
    ASSERT_NE(module, nullptr);
    // As the owner without rights of its own, the user is refused whatever the group bits say.
    const mode_t mode = root ? c.mode : (c.mode & 0077);
    if (root) {
      ASSERT_EQ(::chown(module->slavePath().c_str(), 0, deviceGroup), 0);
    }
    // For a user other than root, 0600 becomes 0000 and 0660 becomes 0060. The owner's bits are
    // the ones that count for the owner, so the group bits left in 0060 do not let the user in.
    ASSERT_EQ(::chmod(module->slavePath().c_str(), mode), 0);
    CliRun run{{"ports", "--json"}, ports.runtimeDir(), std::nullopt, false};
    // Root passes permission checks whatever the mode, so the refusal can be seen only as another
    // user. The same run is used again for read below and keeps this user.
    if (root) run.user = kNobody;
    const CliResult listed = RunCli(run);
    if (root && listed.status == 126) {
      GTEST_SKIP() << "running as root without the right to change to another user";
    }
    // A port that cannot be opened still counts as found, so ports exits with zero while read
    // exits with 2.
    ASSERT_EQ(listed.status, 0) << listed.err;
    const json entry = PortEntry(listed, "com2000");
    EXPECT_EQ(entry["state"], "no-permission") << listed.out;
    run.args = {"read", "--port", "com2000", "--baud", "115200"};
    const CliResult read = RunCli(run);
    EXPECT_EQ(read.status, 2);
    EXPECT_NE(read.err.find("cannot open com2000: no permission"), std::string::npos) << read.err;
    EXPECT_NE(read.err.find(c.says), std::string::npos) << read.err;
    // Group membership is taken up at login, so this hint belongs only to the case where joining a
    // group helps.
    if (c.mode == 0660) {
      EXPECT_NE(read.err.find("log out and in again"), std::string::npos) << read.err;
    }
    EXPECT_TRUE(module->commandsReceived().empty());
  }
}

TEST(Progress, ShownOnATerminalOnly) {
  SimulatedPorts ports;
  ASSERT_NE(ports.Start({}), nullptr);
  const std::vector<std::string> args{"read", "--port", "com2000", "--baud", "115200"};
  const CliResult plain = ports.Run(args);
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.err, "");
  const CliResult onTerminal = RunCli({args, ports.runtimeDir(), std::nullopt, true});
  EXPECT_EQ(onTerminal.status, 0);
  EXPECT_NE(onTerminal.err.find("read: power..."), std::string::npos) << onTerminal.err;
  // Progress goes to standard error alone: the same command prints the same result with or without
  // a terminal.
  EXPECT_EQ(onTerminal.out, plain.out);
}

// A dumb terminal shows escape sequences as text: the progress is blanked with spaces there.
TEST(Progress, UsesNoEscapesOnADumbTerminal) {
  SimulatedPorts ports;
  ASSERT_NE(ports.Start({}), nullptr);
  const std::vector<std::string> args{"read", "--port", "com2000", "--baud", "115200"};
  for (const auto& [term, escapes] : {std::pair{"dumb", false}, std::pair{"xterm", true}}) {
    SCOPED_TRACE(term);
    CliRun run{args, ports.runtimeDir(), std::nullopt, true};
    run.environment = {{"TERM", term}};
    const CliResult result = RunCli(run);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.err.find("read: power..."), std::string::npos) << result.err;
    // The xterm case expects an escape character, which shows that the search would find one if
    // the dumb terminal were sent any.
    EXPECT_EQ(result.err.find('\033') != std::string::npos, escapes) << result.err;
  }
}

}  // namespace
}  // namespace tolvane::testing
