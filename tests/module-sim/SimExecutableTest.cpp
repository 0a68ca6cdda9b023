/*
 * Runs the simulator program as a child process and checks what is visible from outside: its
 * output, the port link, the serial line and the exit code. SimProcess starts the child with its
 * output on pipes, and its destructor kills and reaps a child that is still running. Tests that
 * use the line first wait for the banner, which tells them the port is up, and only then open the
 * link. The exit codes expected are 0 after a signal or --help, 1 when the link cannot be made and
 * 2 for bad flags.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "AnswerCases.h"
#include "PortAsk.h"
#include "PtyClient.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "serial/SerialPort.h"

// POSIX leaves it to the program to declare this; it hands the test's own environment on to the
// child.
extern char** environ;

namespace tolvane::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// tolvane-module-sim running as a child process, its output on pipes.
class SimProcess {
 public:
  explicit SimProcess(const std::vector<std::string>& args) {
    std::array<int, 2> out{}, err{};
    // Close-on-exec keeps the original pipe ends out of the child. The copies made by dup2 lose
    // that flag, so the child keeps just its standard output and error. A failure here leaves pid_
    // at -1, and started() reports false.
    if (pipe2(out.data(), O_CLOEXEC) != 0 || pipe2(err.data(), O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<std::string> argv{TOLVANE_MODULE_SIM_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // These point into the strings of `argv`, which must therefore stay unchanged until the spawn;
    // the closing null ends the list.
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    // posix_spawn returns an error number and may leave the pid unspecified on failure, hence the
    // reset.
    if (posix_spawn(&pid_, pointers[0], &actions, nullptr, pointers.data(), environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write ends, or reading would not reach the end of the stream
    // after the child exits.
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }

  ~SimProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }

  bool started() const { return pid_ > 0; }
  // Needs a child that has not been reaped: with pid_ at -1, kill would address every process the
  // user may signal.
  void Signal(int signal) const { kill(pid_, signal); }

  // Standard output read so far, extended until it matches `pattern` or `limit` passes.
  std::string OutputUntil(const std::regex& pattern, std::chrono::milliseconds limit = 10s) {
    // Matches against everything gathered so far, so a pattern split across two reads is still
    // found. The 50 ms slices let the deadline be checked while the child is silent.
    for (const auto deadline = Clock::now() + limit;
         !std::regex_search(stdout_, pattern) && Clock::now() < deadline;) {
      if (!ReadSome(out_, stdout_, 50ms)) break;
    }
    return stdout_;
  }

  // A timed-out wait counts as true, so this returns only when the child's standard error has
  // closed.
  std::string ErrorOutput() {
    while (ReadSome(err_, stderr_, 100ms)) {
    }
    return stderr_;
  }

  // The exit status once the process has ended, or nothing if it keeps running past `limit`.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = 10s) {
    int status = 0;
    if (!WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, limit)) {
      return std::nullopt;
    }
    // The process has been reaped and its id may be reused, so the destructor must not signal it.
    // The returned value is the raw wait status, which callers decode with WIFEXITED and
    // WEXITSTATUS.
    pid_ = -1;
    return status;
  }

 private:
  // False at the end of the stream; true when the wait just timed out or bytes came.
  static bool ReadSome(int fd, std::string& into, std::chrono::milliseconds wait) {
    pollfd p{fd, POLLIN, 0};
    // When the child closes its end, poll reports the hang-up and the read below returns 0, which
    // gives the false that ends the callers' loops.
    if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) return true;
    std::array<char, 4096> buffer{};
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got <= 0) return false;
    into.append(buffer.data(), static_cast<size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string stdout_;
  std::string stderr_;
};

// Group 1 is the com number, group 2 the terminal the link should point at.
const std::regex kBanner{R"(on com (\d+) \((/dev/pts/\d+)\))"};

TEST(SimExecutable, ServesItsComNumberUntilTerminated) {
  TempDir dir;
  const std::string ports = dir.path() + "/ports";
  SimProcess sim({"--port-dir", ports, "--com", "1777"});
  ASSERT_TRUE(sim.started());
  // Kept in a named string because the match results hold iterators into it.
  const std::string output = sim.OutputUntil(kBanner);
  std::smatch banner;
  ASSERT_TRUE(std::regex_search(output, banner, kBanner)) << output << sim.ErrorOutput();
  EXPECT_EQ(banner[1].str(), "1777");
  const fs::path link = fs::path(ports) / ("com" + banner[1].str());
  ASSERT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), banner[2].str());
  {
    // The block closes the client's descriptor before the simulator is told to stop.
    PtyClient client(link.string(), 115200);
    ASSERT_TRUE(client.isOpen());
    EXPECT_EQ(client.Ask("+++"), kEnter);
    EXPECT_EQ(client.Ask("AT^GPWR"), "\r\n^GPWR:2\r\nOK\r\n");
  }
  sim.Signal(SIGTERM);
  const std::optional<int> status = sim.WaitForExit();
  ASSERT_TRUE(status) << "still running after SIGTERM";
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  // symlink_status looks at the link itself. A plain exists() would follow it, and a leftover link
  // to a vanished terminal would pass as removed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

// The assistant, in this process, finds the port of a simulator running as a process of its
// own free and opens it, round after round: the simulator holds only the master side of its
// line, and a process that held the terminal side would keep the port from being listed.
TEST(SimExecutable, ItsPortIsListedAndOpensRoundAfterRound) {
  TempDir dir;
  const std::string ports = dir.path() + "/ports";
  SimProcess sim({"--port-dir", ports, "--com", "1999"});
  ASSERT_TRUE(sim.started());
  ASSERT_TRUE(std::regex_search(sim.OutputUntil(kBanner), kBanner)) << sim.ErrorOutput();
  PortLocations where;
  where.deviceRoot = dir.path() + "/dev";  // no real devices in the way
  where.portDirectory = ports;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    const std::vector<PortInfo> listed = EnumeratePorts(where);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].number, 1999);
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(OpenPort(where, 1999, 115200, port), OpenStatus::Opened);
    EXPECT_EQ(AskThroughPort(*port, "+++"), kEnter);
    // Leaving config mode resets the line for the next round, as a "+++" sent within config mode
    // is answered with an error. The port itself closes at the end of the round, so it can be
    // listed again.
    EXPECT_EQ(AskThroughPort(*port, "ATE"), kExit);
  }
}

TEST(SimExecutable, FlagsShapeTheModule) {
  TempDir dir;
  const std::string ports = dir.path() + "/ports";
  // Mixes the "--flag=value" and "--flag value" forms. No --com is given, so the link below is the
  // default com2000.
  SimProcess sim({"--port-dir=" + ports, "--model", "compact", "--uart-baud", "56000",
                  "--power", "1", "--garble", "AT^GCHN", "--echo"});
  ASSERT_TRUE(sim.started());
  const std::string output = sim.OutputUntil(kBanner);
  ASSERT_TRUE(std::regex_search(output, kBanner)) << output << sim.ErrorOutput();
  EXPECT_NE(output.find("UART 56000 baud, model compact"), std::string::npos) << output;
  PtyClient client(ports + "/com2000", 56000);
  ASSERT_TRUE(client.isOpen());
  EXPECT_EQ(client.Ask("+++"), "+++" + std::string(kEnter));
  EXPECT_EQ(client.Ask("AT^GPWR"), "AT^GPWR\r\n^GPWR:1\r\nOK\r\n");
  // The echo comes first, then the garbled answer, which has a "?" for its value and no closing
  // OK.
  EXPECT_EQ(client.Ask("AT^GCHN"), "AT^GCHN\r\n^GCHN:?\r\n");
  sim.Signal(SIGINT);
  const std::optional<int> status = sim.WaitForExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST(SimExecutable, BadFlagsExitWithCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string_view mentions;
  };
  const std::vector<Case> cases{{{"--power", "7"}, "--power"},
                                {{"--com", "12"}, "--com"},
                                {{"--bogus"}, "--bogus"}};
  for (const Case& c : cases) {
    SimProcess sim(c.args);
    ASSERT_TRUE(sim.started());
    const std::optional<int> status = sim.WaitForExit();
    ASSERT_TRUE(status) << c.args[0];
    EXPECT_EQ(WEXITSTATUS(*status), 2) << c.args[0];
    // Read after the exit, when the stream has an end to reach.
    EXPECT_NE(sim.ErrorOutput().find(c.mentions), std::string::npos) << c.args[0];
  }
}

TEST(SimExecutable, HelpPrintsUsage) {
  SimProcess sim({"--help"});
  ASSERT_TRUE(sim.started());
  const std::string output = sim.OutputUntil(std::regex("--return-after-ms"));
  const std::optional<int> status = sim.WaitForExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_NE(output.find("Usage: tolvane-module-sim"), std::string::npos) << output;
}

TEST(SimExecutable, ReportsALinkItCannotMake) {
  TempDir dir;
  // A regular file in the place of a parent directory makes creating the port directory fail even
  // for root, which permission bits would not.
  const std::string blocker = dir.path() + "/file";
  fs::create_directories(dir.path());
  { std::ofstream(blocker) << "not a directory"; }
  SimProcess sim({"--port-dir", blocker + "/ports"});
  ASSERT_TRUE(sim.started());
  const std::optional<int> status = sim.WaitForExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  EXPECT_NE(sim.ErrorOutput().find(blocker), std::string::npos);
}

}  // namespace
}  // namespace tolvane::testing
