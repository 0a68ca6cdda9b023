#include "module-sim/ModuleSimulator.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <thread>

#include "PortAsk.h"
#include "SimulatorFixture.h"
#include "WaitUntil.h"
#include "serial/SerialPort.h"

namespace tolvane::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

TEST_F(SimulatorTest, LinksItsLineIntoAPrivatePortDirectoryAndRemovesItOnStop) {
  StartSimulator();
  const fs::path link = simulator_->linkPath();
  EXPECT_EQ(link, fs::path(portDirectory()) / "com2000");
  ASSERT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), simulator_->slavePath());
  struct stat info {};
  ASSERT_EQ(stat(portDirectory().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(simulator_->lastError(), "");

  client_.reset();
  simulator_->Stop();
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
  simulator_->Stop();  // a second stop is harmless
}

// Ten bit times a byte at the module's rate, the rate a set moves it to included; nothing when
// pacing is off.
TEST_F(SimulatorTest, AnswersArePacedAtTheModulesUartRate) {
  SimConfig config;
  config.settings.uartBaud = 9600;
  StartSimulator(config);
  EXPECT_EQ(simulator_->byteTime(), std::chrono::nanoseconds(1'041'666));
  EnterConfigMode();
  EXPECT_EQ(client_->Ask("AT^SBR=115200"), "\r\nOK\r\n");
  EXPECT_EQ(simulator_->byteTime(), std::chrono::nanoseconds(86'805));
  client_.reset();
  simulator_->Stop();

  config.uartPace = false;
  StartSimulator(config);
  EXPECT_EQ(simulator_->byteTime(), std::chrono::nanoseconds::zero());
}

TEST_F(SimulatorTest, AnswersTheDefaultConversationOverTheLine) {
  StartSimulator();
  for (const Exchange& step : kDefaultConversation) {
    if (step.answer.empty()) {
      EXPECT_EQ(SendUnanswered(step.command), "") << step.command;
    } else {
      EXPECT_EQ(client_->Ask(step.command), step.answer) << step.command;
    }
  }
  EXPECT_EQ(simulator_->settings(), SettingsAfterDefaultConversation());
  std::vector<std::string> sent;
  for (const Exchange& step : kDefaultConversation) sent.emplace_back(step.command);
  EXPECT_EQ(simulator_->commandsReceived(), sent);
  const auto answered = std::count_if(kDefaultConversation.begin(), kDefaultConversation.end(),
                                      [](const Exchange& step) { return !step.answer.empty(); });
  EXPECT_EQ(simulator_->answersWritten(), static_cast<size_t>(answered));
}

TEST_F(SimulatorTest, LineEndsSeparateCommandsSentInOneWrite) {
  StartSimulator();
  client_->Send("+++\rAT^GPWR\r\nAT^GCHN\n");
  const std::string expected =
      std::string(kEnter) + "\r\n^GPWR:2\r\nOK\r\n" + "\r\n^GCHN:2.4GHz\r\nOK\r\n";
  EXPECT_EQ(client_->ReadBytes(expected.size()), expected);
}

TEST_F(SimulatorTest, AnswersOnlyAtItsOwnUartRate) {
  StartSimulator();
  ASSERT_TRUE(client_->SetBaud(9600));
  EXPECT_EQ(SendUnanswered("+++"), "");
  EXPECT_FALSE(simulator_->configMode());
  EXPECT_EQ(simulator_->commandsAtWrongRate(), std::vector<std::string>{"+++"});
  EXPECT_TRUE(simulator_->commandsReceived().empty());

  ASSERT_TRUE(client_->SetBaud(115200));
  EnterConfigMode();
  EXPECT_EQ(client_->Ask("AT^SBR=57600"), kOk);
  EXPECT_EQ(simulator_->settings().uartBaud, 57600);
  EXPECT_EQ(SendUnanswered("AT^GPWR"), "");  // the PC is still at the old rate
  ASSERT_TRUE(client_->SetBaud(57600));
  EXPECT_EQ(client_->Ask("AT^GBR"), "\r\n^GBR:57600\r\nOK\r\n");
}

// Every listed rate, the three without a classic terminal constant included.
TEST_F(SimulatorTest, FollowsTheUartThroughEveryRate) {
  StartSimulator();
  EnterConfigMode();
  for (int rate : kModuleUartRates) {
    const std::string text = std::to_string(rate);
    ASSERT_EQ(client_->Ask("AT^SBR=" + text), kOk) << rate;
    ASSERT_TRUE(client_->SetBaud(rate));
    EXPECT_EQ(client_->Ask("AT^GBR"), "\r\n^GBR:" + text + "\r\nOK\r\n") << rate;
  }
}

TEST_F(SimulatorTest, StartsAtTheConfiguredRateAndModel) {
  SimConfig config;
  config.settings.model = ModuleModel::Compact;
  config.settings.uartBaud = 128000;
  config.settings.key = "555555";
  StartSimulator(config);
  EnterConfigMode();
  EXPECT_EQ(client_->Ask("AT^GVER"), "\r\n^GVER:TLV-Q386 V1.0.4\r\nOK\r\n");
  EXPECT_EQ(client_->Ask("AT^GBR"), "\r\n^GBR:UART1: 128000\r\nOK\r\n");
  EXPECT_EQ(client_->Ask("AT^GKEY"), "\r\n^GKEY:\"555555\"\r\nOK\r\n");
  EXPECT_EQ(client_->Ask("AT^SCHN=1"), kError);
  EXPECT_EQ(client_->Ask("AT^SKEY=7958"), kOk);
  EXPECT_EQ(client_->Ask("AT^GKEY"), "\r\n^GKEY:\"7958\"\r\nOK\r\n");
}

TEST_F(SimulatorTest, UnitsWithoutWorkingModesSayWhyOverTheLine) {
  struct Case {
    ModuleModel model;
    std::string_view read, set;
  };
  const std::vector<Case> cases{
      {ModuleModel::Ground, "\r\n^GSDMD:KTZ\r\nOK\r\n", "\r\nKTZ\r\n"},
      {ModuleModel::Legacy, "\r\nUNSUPPORT\r\n", "\r\nUNSUPPORT\r\n"},
  };
  for (const Case& c : cases) {
    SimConfig config;
    config.settings.model = c.model;
    StartSimulator(config);
    EnterConfigMode();
    EXPECT_EQ(client_->Ask("AT^GSDMD"), c.read) << ModelName(c.model);
    EXPECT_EQ(client_->Ask("AT^SSMOD=2"), c.set) << ModelName(c.model);
    client_.reset();
    simulator_.reset();
  }
}

TEST_F(SimulatorTest, SettingsCanBeChangedAndReadInProcess) {
  StartSimulator();
  ModuleSettings changed = simulator_->settings();
  changed.power = 1;
  changed.fixedMode = true;
  changed.fixedChannel = 24415;
  simulator_->SetSettings(changed);
  EnterConfigMode();
  EXPECT_EQ(client_->Ask("AT^GPWR"), "\r\n^GPWR:1\r\nOK\r\n");
  EXPECT_EQ(client_->Ask("AT^GFIX"), "\r\nDLF:1,24415\r\nOK\r\n");
  EXPECT_EQ(client_->Ask("AT^SSMOD=2"), kOk);
  EXPECT_EQ(simulator_->settings().workMode, 2);
  EXPECT_TRUE(simulator_->configMode());
  EXPECT_TRUE(simulator_->WaitForCommands(4, 1s));
  simulator_->ClearCommands();
  EXPECT_TRUE(simulator_->commandsReceived().empty());
}

TEST_F(SimulatorTest, RefusesDeviceTableNumbersAndForeignLinks) {
  for (int number : {0, 1, 1280, 2049}) {
    SimConfig config;
    config.portDirectory = portDirectory();
    config.comNumber = number;
    ModuleSimulator simulator(config);
    EXPECT_FALSE(simulator.Start()) << number;
    EXPECT_NE(simulator.lastError().find("1281..2048"), std::string::npos);
  }

  fs::create_directories(portDirectory());
  const fs::path link = fs::path(portDirectory()) / "com1500";
  fs::create_symlink("/dev/null", link);
  SimConfig config;
  config.portDirectory = portDirectory();
  config.comNumber = 1500;
  ModuleSimulator simulator(config);
  EXPECT_FALSE(simulator.Start());
  EXPECT_NE(simulator.lastError().find("/dev/null"), std::string::npos) << simulator.lastError();
  EXPECT_EQ(fs::read_symlink(link), "/dev/null");
}

TEST_F(SimulatorTest, ReplacesALinkLeftPointingNowhere) {
  fs::create_directories(portDirectory());
  const fs::path link = fs::path(portDirectory()) / "com2000";
  fs::create_symlink("/dev/pts/does-not-exist", link);
  StartSimulator();
  EXPECT_EQ(fs::read_symlink(link), simulator_->slavePath());
  EnterConfigMode();
}

TEST_F(SimulatorTest, StartsAgainAfterStop) {
  StartSimulator();
  client_.reset();
  simulator_->Stop();
  ASSERT_TRUE(simulator_->Start()) << simulator_->lastError();
  ConnectClient(115200);
  EnterConfigMode();
}

// The assistant's own serial layer: exclusive open, the module's rate, "+++" both ways.
class AssistantPortTest : public SimulatorTest {
 protected:
  PortLocations Locations() const {
    PortLocations where;
    where.deviceRoot = dir_.path() + "/dev";  // no real devices in the way
    where.portDirectory = portDirectory();
    return where;
  }

  std::unique_ptr<SerialPort> Open() {
    std::unique_ptr<SerialPort> port;
    if (OpenPort(Locations(), 2000, 115200, port) != OpenStatus::Opened) port.reset();
    return port;
  }
};

TEST_F(AssistantPortTest, OpensExclusivelyAndTalks) {
  StartSimulator();
  client_.reset();  // the raw client would keep the assistant out
  const std::vector<PortInfo> listed = EnumeratePorts(Locations());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].number, 2000);

  for (int round = 0; round < 3; ++round) {
    std::unique_ptr<SerialPort> port = Open();
    ASSERT_TRUE(port) << "round " << round;
    EXPECT_FALSE(Open()) << "a second open while the first is held";
    EXPECT_EQ(AskThroughPort(*port, "+++"), round == 0 ? kEnter : kError);
  }
}

// Whether this process has a descriptor open on the terminal at `path`.
bool ThisProcessHolds(const std::string& path) {
  struct stat device {};
  if (stat(path.c_str(), &device) != 0) return false;
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return false;
  bool holds = false;
  while (const dirent* entry = readdir(fds)) {
    struct stat st {};
    if (fstatat(dirfd(fds), entry->d_name, &st, 0) == 0 && S_ISCHR(st.st_mode) &&
        st.st_rdev == device.st_rdev) {
      holds = true;
    }
  }
  closedir(fds);
  return holds;
}

// A process that has the port open counts as using it, so the simulator keeps no terminal
// side of its line open, only the master; the line must then stay usable however often
// programs open and close the port, and whether they read what it last sent or not.
TEST_F(AssistantPortTest, KeepsNoTerminalSideOpenAndServesClientsThatComeAndGo) {
  StartSimulator();
  client_.reset();
  EXPECT_FALSE(ThisProcessHolds(simulator_->slavePath()));
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    {
      PtyClient raw(simulator_->linkPath(), 115200);
      ASSERT_TRUE(raw.isOpen());
      // A raw open keeps what the line held: the answer to the last round's "ATE", maybe,
      // which can arrive apart from the answer to "+++"; read on until that one has come.
      std::string heard = raw.Ask("+++");
      for (std::string more; !heard.ends_with(kEnter) && !(more = raw.ReadAnswer(1s)).empty();) {
        heard += more;
      }
      EXPECT_TRUE(heard.ends_with(kEnter)) << heard;
      raw.Send("ATE");  // gone before the answer comes
    }
    // The answer to "ATE" has landed in the line, where the open drops it.
    ASSERT_TRUE(simulator_->WaitForAnswersWritten(4 * round + 2, 5s));
    std::unique_ptr<SerialPort> port = Open();
    ASSERT_TRUE(port);
    EXPECT_EQ(AskThroughPort(*port, "+++"), kEnter);  // the answer to "ATE" was dropped at open
    port->Write("ATE");
    port.reset();
    ASSERT_TRUE(simulator_->WaitForCommands(4 * round + 4, 5s));
  }
  EXPECT_FALSE(ThisProcessHolds(simulator_->slavePath()));
}

TEST_F(AssistantPortTest, LiftsTheExclusiveMarkOfAProgramThatWentAway) {
  StartSimulator();
  client_.reset();
  {
    // A program that died holding the port: marked exclusive, never unmarked.
    const int fd = open(simulator_->slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(ioctl(fd, TIOCEXCL), 0);
    close(fd);
  }
  std::unique_ptr<SerialPort> port;
  ASSERT_TRUE(WaitUntil([&] { return (port = Open()) != nullptr; }, 3s));
  EXPECT_EQ(AskThroughPort(*port, "+++"), kEnter);
}

// What became of a program that marked the port exclusive and died, seen by a user without
// the right to open a marked terminal (the simulator cannot lift the mark then).
enum class StuckMarkOutcome {
  MovedAndAnswered = 0,
  NoStart = 10,
  MarkNotSet,
  NeverReopened,
  SameLine,
  NoAnswer,
};

StuckMarkOutcome ReopenAfterAStuckMark(const std::string& dir) {
  SimConfig config;
  config.portDirectory = dir + "/ports";
  ModuleSimulator simulator(config);
  if (!simulator.Start()) return StuckMarkOutcome::NoStart;
  const std::string first = simulator.slavePath();
  const int fd = open(first.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
    return StuckMarkOutcome::MarkNotSet;
  }
  close(fd);
  PortLocations where;
  where.deviceRoot = dir + "/dev";
  where.portDirectory = config.portDirectory;
  std::unique_ptr<SerialPort> port;
  if (!WaitUntil([&] { return OpenPort(where, 2000, 115200, port) == OpenStatus::Opened; }, 5s)) {
    return StuckMarkOutcome::NeverReopened;
  }
  if (simulator.slavePath() == first) return StuckMarkOutcome::SameLine;
  port->Write("+++");
  if (!simulator.WaitForCommands(1, 5s)) return StuckMarkOutcome::NoAnswer;
  return StuckMarkOutcome::MovedAndAnswered;
}

// Root may open a marked terminal, so as root the scenario runs in a child that has become
// another user first.
TEST(ModuleSimulatorStuckMark, AMarkThatCannotBeLiftedMovesTheLineToANewTerminal) {
  TempDir dir;
  if (geteuid() != 0) {
    EXPECT_EQ(ReopenAfterAStuckMark(dir.path()), StuckMarkOutcome::MovedAndAnswered);
    return;
  }
  constexpr uid_t kSomeoneElse = 65534;
  ASSERT_EQ(chown(dir.path().c_str(), kSomeoneElse, kSomeoneElse), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kSomeoneElse) != 0 || setuid(kSomeoneElse) != 0) {
      _exit(99);
    }
    _exit(static_cast<int>(ReopenAfterAStuckMark(dir.path())));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 99) << "could not become uid " << kSomeoneElse;
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(StuckMarkOutcome::MovedAndAnswered));
}

}  // namespace
}  // namespace tolvane::testing
