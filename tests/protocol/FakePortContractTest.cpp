// The fake port keeps the real line's contract: the same cases run on the fake and on the
// real port over a pseudo-terminal. A line merges what the module wrote in several pieces
// and splits what does not fit one read; a write waits while the module reads nothing and
// gives up at its time-out with the start of its bytes delivered. The engine's tests on the
// fake see the same.
#include <sys/ioctl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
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

using namespace std::chrono_literals;
using testing::Pty;
using testing::WaitUntil;

// More than a terminal buffers on its way to the module.
constexpr size_t kLongerThanTheLineHolds = 1 << 20;
// What the fake's module takes before it stalls, as a terminal's buffer would.
constexpr size_t kFakeLineRoom = 4096;
// Only keeps a broken case from hanging; a write gives up after kWriteTimeoutMs.
constexpr auto kHangGuard = 60s;

// A port and the module's end of its line.
class Line {
 public:
  virtual ~Line() = default;
  virtual SerialPort& port() = 0;
  // The module writes `bytes` in one piece.
  virtual void SendFromModule(std::string_view bytes) = 0;
  // Bytes that have reached the port and wait to be polled.
  virtual size_t Waiting() const = 0;
  // What the module has received from the port since it last looked, once `count` bytes
  // have come or `limit` has passed. A stalled module reads again from here on.
  virtual std::string ReceivedByModule(size_t count, std::chrono::milliseconds limit = 5s) = 0;
  // The module reads nothing until ReceivedByModule.
  virtual void StallModule() = 0;
  // Returns once a write waiting for the stalled module has been let reach its time-out.
  virtual void LetWriteTimeOut() = 0;
  // Frees a write that waits for good (a fault): the line hangs up, or the fake's wait ends.
  virtual void HangUp() = 0;
};

class FakeLine final : public Line {
 public:
  SerialPort& port() override { return port_; }
  void SendFromModule(std::string_view bytes) override { port_.QueueRead(bytes); }
  size_t Waiting() const override { return port_.bufferedBytes(); }
  std::string ReceivedByModule(size_t count, std::chrono::milliseconds limit) override {
    // A stalled module reads once the write that wants more has begun to wait, as the
    // pseudo-terminal's module does, so that the write's wait is what is tried.
    WaitUntil([&] { return Delivered().size() >= count || port_.waitingWrites() > 0; }, limit);
    port_.ResumeModule();
    WaitUntil([&] { return Delivered().size() >= count; }, limit);
    std::string fresh = Delivered();
    seen_ += fresh.size();
    return fresh;
  }
  void StallModule() override { port_.StallModule(kFakeLineRoom); }
  void LetWriteTimeOut() override {
    ASSERT_TRUE(WaitUntil([&] { return port_.waitingWrites() > 0; }));
    port_.ExpireWaitingWrites();
  }
  void HangUp() override { port_.ExpireWaitingWrites(); }

 private:
  std::string Delivered() const {
    std::string all;
    for (const std::string& write : port_.writes()) all += write;
    return all.substr(seen_);
  }

  FakePort port_;
  size_t seen_ = 0;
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
  std::string ReceivedByModule(size_t count, std::chrono::milliseconds limit) override {
    return pty_.ReceiveFromPort(count, limit);
  }
  void StallModule() override {}  // nothing reads the master side meanwhile
  void LetWriteTimeOut() override {}  // the port's own clock runs out
  void HangUp() override { pty_.CloseMaster(); }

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

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('A' + i % 26);
  return bytes;
}

// Writes on another thread, as the engine's worker does while the test plays the module.
class WriteInFlight {
 public:
  WriteInFlight(Line& line, const std::string& bytes)
      : line_(line),
        done_(std::async(std::launch::async,
                         [port = &line.port(), data = &bytes] { port->Write(*data); })) {}
  ~WriteInFlight() { Finish(); }
  // Whether the write returned; a write that does not is freed by hanging the line up.
  bool Finish() {
    if (!done_.valid()) return true;
    const bool returned = done_.wait_for(kHangGuard) == std::future_status::ready;
    if (!returned) line_.HangUp();
    done_.wait();
    done_ = {};
    return returned;
  }

 private:
  Line& line_;
  std::future<void> done_;
};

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
    {"AWriteWaitsWhileTheModuleReadsNothingAndCompletesOnceItReads",
     [](Line& line) {
       const std::string payload = Pattern(kLongerThanTheLineHolds / 4);
       line.StallModule();
       WriteInFlight write(line, payload);
       const std::string received = line.ReceivedByModule(payload.size());
       EXPECT_TRUE(write.Finish()) << "the write did not return";
       EXPECT_EQ(received.size(), payload.size());
       EXPECT_TRUE(received == payload) << "the bytes arrived changed or out of order";
     }},
    {"AWriteTheModuleNeverReadsGivesUpAtItsTimeOutWithItsStartDelivered",
     [](Line& line) {
       const std::string payload = Pattern(kLongerThanTheLineHolds);
       line.StallModule();
       WriteInFlight write(line, payload);
       line.LetWriteTimeOut();
       ASSERT_TRUE(write.Finish()) << "the write did not give up";
       const std::string arrived = line.ReceivedByModule(payload.size(), 1s);
       ASSERT_FALSE(arrived.empty());
       EXPECT_LT(arrived.size(), payload.size());
       EXPECT_TRUE(arrived == payload.substr(0, arrived.size())) << "not the start of the write";
       // The line carries on: once the module reads again, the next write arrives whole.
       line.port().Write("+++");
       EXPECT_EQ(line.ReceivedByModule(3), "+++");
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
