#include <algorithm>
#include <memory>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "OtherProcess.h"
#include "Pty.h"
#include "PtyLineRate.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "model/ParamTables.h"
#include "serial/SerialPort.h"

namespace tolvane {
namespace {

using testing::OtherProcess;
using testing::Pty;
using testing::TempDir;
using testing::WaitUntil;

constexpr int kComNumber = 2000;  // reachable only through the port directory

// A pseudo-terminal reachable as COM2000 through a private port directory, and a lock
// directory of the test's own.
class OpenPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    where_.deviceRoot = temp_.MakeDir("dev", 0755);
    where_.portDirectory = temp_.MakeDir("ports", 0700);
    where_.lockDirectories = {temp_.MakeDir("lock", 01777)};
    temp_.Symlink("ports/com" + std::to_string(kComNumber), pty_.SlavePath());
  }

  OpenStatus Open(std::unique_ptr<SerialPort>& port, int baud = 115200) {
    return OpenPort(where_, kComNumber, baud, port);
  }

  TempDir temp_;
  Pty pty_;
  PortLocations where_;
};

TEST_F(OpenPortTest, EveryOfferedRateIsSetAndReadBackWithStopBitsKept) {
  for (int baud : kBaudRates) {
    SCOPED_TRACE(baud);
    pty_.SetSlaveCflagBits(CSTOPB);
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(Open(port, baud), OpenStatus::Opened);
    const testing::LineRates rates = testing::SlaveLineRates(pty_.MasterFd());
    EXPECT_EQ(rates.output, baud);
    EXPECT_EQ(rates.input, baud);
    EXPECT_NE(pty_.SlaveCflag() & CSTOPB, 0u);
  }
}

TEST_F(OpenPortTest, LeavesTheLineRawWithoutFlowControl) {
  std::unique_ptr<SerialPort> port;
  ASSERT_EQ(Open(port), OpenStatus::Opened);
  termios slave{};
  ASSERT_EQ(::tcgetattr(pty_.MasterFd(), &slave), 0);
  EXPECT_EQ(slave.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(slave.c_iflag & (ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY), 0u);
  EXPECT_EQ(slave.c_oflag & OPOST, 0u);
  EXPECT_EQ(slave.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(slave.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(slave.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
  EXPECT_EQ(slave.c_cc[VMIN], 0);
  EXPECT_EQ(slave.c_cc[VTIME], 0);
}

TEST_F(OpenPortTest, ARateThatCannotBeSetFailsConfigurationAndReleasesThePort) {
  for (int baud : {0, -9600}) {
    SCOPED_TRACE(baud);
    std::unique_ptr<SerialPort> port;
    EXPECT_EQ(Open(port, baud), OpenStatus::ConfigFailed);
    EXPECT_EQ(port, nullptr);
    EXPECT_FALSE(pty_.SlaveMarkedExclusive());
    std::unique_ptr<SerialPort> again;
    EXPECT_EQ(Open(again), OpenStatus::Opened);  // closed again, locks released
  }
}

TEST_F(OpenPortTest, NumbersThatMapToNoTerminalDoNotOpen) {
  temp_.WriteFile("ports/com7", "not a terminal");
  std::unique_ptr<SerialPort> port;
  for (int number : {7, 3 /* table path that does not exist */, 0, 2049}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(OpenPort(where_, number, 9600, port), OpenStatus::OpenFailed);
    EXPECT_EQ(port, nullptr);
  }
}

TEST_F(OpenPortTest, ASecondOpenFailsUntilTheFirstPortIsDestroyed) {
  auto first = std::make_unique<std::unique_ptr<SerialPort>>();
  ASSERT_EQ(Open(*first), OpenStatus::Opened);
  EXPECT_TRUE(pty_.SlaveMarkedExclusive());

  std::unique_ptr<SerialPort> second;
  EXPECT_EQ(Open(second), OpenStatus::OpenFailed);
  EXPECT_EQ(second, nullptr);

  first.reset();
  EXPECT_FALSE(pty_.SlaveMarkedExclusive());
  EXPECT_EQ(Open(second), OpenStatus::Opened);
}

// What the line held before the open (an answer to the last Close's "ATE") is not read as
// the answer to the next request; what arrives after the open is.
TEST_F(OpenPortTest, APortOpensWithoutTheBytesItsLineHeldBefore) {
  {
    std::unique_ptr<SerialPort> earlier;
    ASSERT_EQ(Open(earlier), OpenStatus::Opened);
    pty_.SendToPort("\r\nExit Config Mode\r\n");
  }
  std::unique_ptr<SerialPort> port;
  ASSERT_EQ(Open(port), OpenStatus::Opened);
  char buffer[64];
  EXPECT_EQ(port->Poll(buffer, sizeof buffer), 0u);

  pty_.SendToPort("OK");
  std::string got;
  WaitUntil([&] {
    got.append(buffer, port->Poll(buffer, sizeof buffer));
    return got.size() >= 2;
  }, std::chrono::seconds(1));
  EXPECT_EQ(got, "OK");
}

// A failed open leaves a port that is already held as it was.
TEST_F(OpenPortTest, FailingToOpenKeepsTheHoldersPortOpen) {
  std::unique_ptr<SerialPort> held;
  ASSERT_EQ(Open(held), OpenStatus::Opened);
  std::unique_ptr<SerialPort> other;
  ASSERT_EQ(Open(other), OpenStatus::OpenFailed);
  EXPECT_TRUE(pty_.SlaveMarkedExclusive());
  held->Write("ok");
  EXPECT_EQ(pty_.ReceiveFromPort(2, std::chrono::seconds(10)), "ok");
}

// Another program that locks the device one way or the other, and holds it open meanwhile.
TEST_F(OpenPortTest, APortHeldByEitherLockElsewhereIsInUse) {
  struct Case {
    const char* name;
    bool flock;
    bool exclusiveMark;
  };
  for (const Case c : {Case{"flock only", true, false}, Case{"TIOCEXCL only", false, true}}) {
    SCOPED_TRACE(c.name);
    const int holder = ::open(pty_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    if (c.flock) {
      ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    }
    if (c.exclusiveMark) {
      ASSERT_EQ(::ioctl(holder, TIOCEXCL), 0);
    }

    std::unique_ptr<SerialPort> port;
    EXPECT_EQ(Open(port), OpenStatus::OpenFailed);
    EXPECT_EQ(pty_.SlaveMarkedExclusive(), c.exclusiveMark);  // the holder's mark still stands

    ::ioctl(holder, TIOCNXCL);
    ::close(holder);
    EXPECT_EQ(Open(port), OpenStatus::Opened);
  }
}

// A serial terminal program holding the module's port locks nothing; the assistant must not
// open beside it, or both would read the module's answers.
TEST_F(OpenPortTest, APortAnotherProcessHoldsWithoutLockingDoesNotOpen) {
  {
    const OtherProcess terminal(pty_.SlavePath());
    std::unique_ptr<SerialPort> port;
    EXPECT_EQ(Open(port), OpenStatus::OpenFailed);
    EXPECT_EQ(port, nullptr);
    EXPECT_FALSE(pty_.SlaveMarkedExclusive());  // the refused open took nothing with it
  }
  std::unique_ptr<SerialPort> port;
  EXPECT_EQ(Open(port), OpenStatus::Opened);
}

// The link leads to /dev/pts/N, whose lock file is LCK..pts_N.
TEST_F(OpenPortTest, ALockFileKeepsThePortOnlyWhileItsProcessLives) {
  std::string name = pty_.SlavePath().substr(5);
  std::replace(name.begin(), name.end(), '/', '_');
  {
    const OtherProcess locker;
    temp_.WriteFile("lock/LCK.." + name, std::to_string(locker.Pid()) + "\n");
    std::unique_ptr<SerialPort> port;
    EXPECT_EQ(Open(port), OpenStatus::OpenFailed);
  }
  std::unique_ptr<SerialPort> port;
  EXPECT_EQ(Open(port), OpenStatus::Opened);  // the same file, its process gone
}

// The child reports by exit code: 0 opened, 1 open failed, 2 configuration failed.
int OpenInAnotherProcess(const PortLocations& where) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::unique_ptr<SerialPort> port;
    const OpenStatus status = OpenPort(where, kComNumber, 9600, port);
    port.reset();
    switch (status) {
      case OpenStatus::Opened: ::_exit(0);
      case OpenStatus::OpenFailed: ::_exit(1);
      case OpenStatus::ConfigFailed: ::_exit(2);
    }
    ::_exit(3);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(OpenPortTest, AnotherProcessCannotOpenAHeldPort) {
  {
    std::unique_ptr<SerialPort> held;
    ASSERT_EQ(Open(held), OpenStatus::Opened);
    EXPECT_EQ(OpenInAnotherProcess(where_), 1);
  }
  EXPECT_EQ(OpenInAnotherProcess(where_), 0);
}

}  // namespace
}  // namespace tolvane
