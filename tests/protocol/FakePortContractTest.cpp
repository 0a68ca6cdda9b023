// The fake port keeps the real line's contract: the same cases run on the fake and on the
// real port over a pseudo-terminal. A line merges what the module wrote in several pieces
// and splits what does not fit one read; the engine's tests on the fake see the same.
#include <sys/ioctl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "FakePort.h"
#include "Pty.h"
#include "WaitUntil.h"
#include "serial/PortConfig.h"
#include "serial/PortHandle.h"
#include "serial/PosixSerialPort.h"

namespace tolvane {
namespace {

using testing::Pty;
using testing::WaitUntil;

// A port and the module's end of its line.
class Line {
 public:
  virtual ~Line() = default;
  virtual SerialPort& port() = 0;
  // The module writes `bytes` in one piece.
  virtual void SendFromModule(std::string_view bytes) = 0;
  // Bytes that have reached the port and wait to be polled.
  virtual size_t Waiting() const = 0;
  // What the module has received from the port, once `count` bytes have come (or a while
  // has passed).
  virtual std::string ReceivedByModule(size_t count) = 0;
};

class FakeLine final : public Line {
 public:
  SerialPort& port() override { return port_; }
  void SendFromModule(std::string_view bytes) override { port_.QueueRead(bytes); }
  size_t Waiting() const override { return port_.bufferedBytes(); }
  std::string ReceivedByModule(size_t) override {
    std::string all;
    for (const std::string& write : port_.writes()) all += write;
    return all;
  }

 private:
  FakePort port_;
};

class PtyLine final : public Line {
 public:
  PtyLine() {
    PortHandle handle = PortHandle::OpenExclusive(pty_.SlavePath());
    fd_ = handle.Fd();
    if (!handle.Valid() || !ConfigurePort(fd_, 115200)) fd_ = -1;
    port_ = std::make_unique<PosixSerialPort>(std::move(handle));  // owns fd_ from here on
  }
  bool ready() const { return fd_ >= 0; }
  SerialPort& port() override { return *port_; }
  void SendFromModule(std::string_view bytes) override { pty_.SendToPort(bytes); }
  size_t Waiting() const override {
    int count = 0;
    return ::ioctl(fd_, FIONREAD, &count) == 0 ? static_cast<size_t>(count) : 0;
  }
  std::string ReceivedByModule(size_t count) override {
    return pty_.ReceiveFromPort(count, std::chrono::seconds(5));
  }

 private:
  Pty pty_;
  int fd_ = -1;
  std::unique_ptr<SerialPort> port_;
};

std::string PollOnce(SerialPort& port, size_t capacity) {
  std::string buffer(capacity, '\0');
  buffer.resize(port.Poll(buffer.data(), capacity));
  return buffer;
}

struct ContractCase {
  const char* name;
  std::function<void(Line&)> check;
};

const ContractCase kCases[] = {
    {"NothingWaitingPollsNothing",
     [](Line& line) { EXPECT_EQ(PollOnce(line.port(), 64), ""); }},
    {"PiecesThatHaveLandedComeInOnePoll",
     [](Line& line) {
       line.SendFromModule("\r\n^GPWR:");
       line.SendFromModule("3\r\nOK");
       line.SendFromModule("\r\n");
       ASSERT_TRUE(WaitUntil([&] { return line.Waiting() == 15; })) << line.Waiting();
       EXPECT_EQ(PollOnce(line.port(), 1024), "\r\n^GPWR:3\r\nOK\r\n");
       EXPECT_EQ(PollOnce(line.port(), 1024), "");
     }},
    {"MoreThanTheCapacitySplitsInOrder",
     [](Line& line) {
       line.SendFromModule("0123456789");
       ASSERT_TRUE(WaitUntil([&] { return line.Waiting() == 10; })) << line.Waiting();
       EXPECT_EQ(PollOnce(line.port(), 4), "0123");
       EXPECT_EQ(PollOnce(line.port(), 4), "4567");
       EXPECT_EQ(PollOnce(line.port(), 4), "89");
       EXPECT_EQ(PollOnce(line.port(), 4), "");
     }},
    {"WritesReachTheModuleWholeAndInOrder",
     [](Line& line) {
       line.port().Write("+++");
       line.port().Write("AT^GPWR");
       EXPECT_EQ(line.ReceivedByModule(10), "+++AT^GPWR");
     }},
};

class PortContract : public ::testing::TestWithParam<ContractCase> {};

TEST_P(PortContract, OnTheFakePort) {
  FakeLine line;
  GetParam().check(line);
}

TEST_P(PortContract, OnAPseudoTerminal) {
  PtyLine line;
  ASSERT_TRUE(line.ready());
  GetParam().check(line);
}

INSTANTIATE_TEST_SUITE_P(Cases, PortContract, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ContractCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace tolvane
