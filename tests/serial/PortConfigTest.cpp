#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <termios.h>

#include "Pty.h"
#include "PtyLineRate.h"
#include "serial/LineControl.h"
#include "serial/PortConfig.h"
#include "serial/PortHandle.h"
#include "serial/TerminalLine.h"

namespace tolvane {
namespace {

using testing::Pty;

// The real steps on a pseudo-terminal's slave, writing down each step and, at each drop of
// DTR and RTS, the rate the port has at that moment as its master reads it.
class WatchedLine final : public LineControl {
 public:
  WatchedLine(int slaveFd, const Pty& pty) : real_(slaveFd), pty_(pty) {}

  bool DropModemLines() override {
    steps.push_back("drop");
    ratesAtDrops.push_back(testing::SlaveLineRates(pty_.MasterFd()).output);
    return real_.DropModemLines();
  }
  bool MakeRaw() override {
    steps.push_back("raw");
    return real_.MakeRaw();
  }
  bool SetRate(int baud) override {
    steps.push_back("rate");
    return real_.SetRate(baud);
  }
  int Rate() override { return real_.Rate(); }

  std::vector<std::string> steps;
  std::vector<long> ratesAtDrops;

 private:
  TerminalLine real_;
  const Pty& pty_;
};

void SetSlaveRateToZero(const Pty& pty) {
  termios settings{};
  ASSERT_EQ(::tcgetattr(pty.MasterFd(), &settings), 0);
  ASSERT_EQ(::cfsetospeed(&settings, B0), 0);
  ASSERT_EQ(::cfsetispeed(&settings, B0), 0);
  ASSERT_EQ(::tcsetattr(pty.MasterFd(), TCSANOW, &settings), 0);
  ASSERT_EQ(testing::SlaveLineRates(pty.MasterFd()).output, 0);
}

// The kernel raises DTR and RTS when a port's rate leaves 0, so a port an earlier program left
// at rate 0 needs them dropped once the rate is set; they are dropped at open as well.
TEST(ConfigurePort, DropsDtrAndRtsAtOpenAndAgainOnceTheRateIsSet) {
  Pty pty;
  SetSlaveRateToZero(pty);
  const PortHandle port = PortHandle::OpenExclusive(pty.SlavePath());
  ASSERT_TRUE(port.Valid());
  WatchedLine line(port.Fd(), pty);

  ASSERT_TRUE(ConfigurePort(line, 57600));

  EXPECT_EQ(line.steps, (std::vector<std::string>{"drop", "raw", "rate", "drop"}));
  EXPECT_EQ(line.ratesAtDrops, (std::vector<long>{0, 57600}));
  EXPECT_EQ(testing::SlaveLineRates(pty.MasterFd()).output, 57600);
}

// A fake whose every step works except one.
class FailingLine final : public LineControl {
 public:
  FailingLine(std::string failing, int failingDrop) : failing_(std::move(failing)), failingDrop_(failingDrop) {}
  bool DropModemLines() override { return !(failing_ == "drop" && ++drops_ == failingDrop_); }
  bool MakeRaw() override { return failing_ != "raw"; }
  bool SetRate(int baud) override {
    rate_ = baud;
    return failing_ != "rate";
  }
  int Rate() override { return failing_ == "read back" ? rate_ - 1 : rate_; }

 private:
  std::string failing_;
  int failingDrop_;
  int drops_ = 0;
  int rate_ = -1;
};

TEST(ConfigurePort, AnyFailingStepFailsTheConfiguration) {
  struct Case {
    const char* step;
    int failingDrop;
  };
  const Case cases[] = {{"drop", 1}, {"drop", 2}, {"raw", 0}, {"rate", 0}, {"read back", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.failingDrop));
    FailingLine line(c.step, c.failingDrop);
    EXPECT_FALSE(ConfigurePort(line, 9600));
  }
  FailingLine working("", 0);
  EXPECT_TRUE(ConfigurePort(working, 9600));
}

}  // namespace
}  // namespace tolvane
