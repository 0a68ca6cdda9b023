#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "Pty.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "serial/SerialPort.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;
using testing::Pty;
using testing::TempDir;
using testing::WaitUntil;

// Only keeps a broken test from hanging; nothing here measures speed.
constexpr auto kHangGuard = 60s;

// Every byte value, with the ones a terminal likes to act on up front: CR, LF, ^C, XON,
// XOFF, NUL, DEL and the high half.
std::string EveryByte() {
  std::string bytes = "\r\n\x03\x11\x13";
  bytes.push_back('\0');
  bytes += "\x7f\x80\xff";
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

std::string PollFor(SerialPort& port, size_t count) {
  std::string received;
  char buffer[1024];
  WaitUntil([&] {
    received.append(buffer, port.Poll(buffer, sizeof buffer));
    return received.size() >= count;
  }, 10s);
  return received;
}

class PortIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    where_.portDirectory = temp_.MakeDir("ports", 0700);
    temp_.Symlink("ports/com12", pty_.SlavePath());
    ASSERT_EQ(OpenPort(where_, 12, 115200, port_), OpenStatus::Opened);
  }

  // Runs a write on another thread; if it does not come back, hanging the line up frees it
  // so the test fails instead of hanging.
  void WriteWithGuard(std::string_view bytes) {
    auto done = std::async(std::launch::async, [&] { port_->Write(bytes); });
    if (done.wait_for(kHangGuard) != std::future_status::ready) {
      pty_.CloseMaster();
      done.wait();
      FAIL() << "Write did not return";
    }
  }

  TempDir temp_;
  Pty pty_;
  PortLocations where_;
  std::unique_ptr<SerialPort> port_;
};

TEST_F(PortIoTest, BytesPassUnchangedBothWaysAndNothingIsEchoed) {
  const std::string bytes = EveryByte();

  pty_.SendToPort(bytes);
  EXPECT_EQ(PollFor(*port_, bytes.size()), bytes);
  EXPECT_EQ(pty_.ReceiveFromPort(1, 300ms), "");  // no echo of what the module sent

  WriteWithGuard(bytes);
  EXPECT_EQ(pty_.ReceiveFromPort(bytes.size() + 1, 1s), bytes);  // and nothing more
}

TEST_F(PortIoTest, PollReturnsNothingAtOnceWhenNothingIsWaiting) {
  char buffer[16];
  EXPECT_EQ(port_->Poll(buffer, sizeof buffer), 0u);
  pty_.SendToPort("+OK");
  EXPECT_EQ(PollFor(*port_, 3), "+OK");
  EXPECT_EQ(port_->Poll(buffer, sizeof buffer), 0u);
}

TEST_F(PortIoTest, PollHandsOverNoMoreThanItsCapacity) {
  pty_.SendToPort("Enter Config Mode");
  std::string received;
  char buffer[4];
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (received.size() < 17 && std::chrono::steady_clock::now() < deadline) {
    const size_t got = port_->Poll(buffer, sizeof buffer);
    ASSERT_LE(got, sizeof buffer);
    received.append(buffer, got);
  }
  EXPECT_EQ(received, "Enter Config Mode");
}

// The module side never reads: the write gives up at its deadline, and what did get through
// is the start of what was written, in order.
TEST_F(PortIoTest, AWriteToAPeerThatNeverReadsReturns) {
  std::string payload(1 << 20, '\0');
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>('A' + i % 26);

  WriteWithGuard(payload);

  const std::string arrived = pty_.ReceiveFromPort(payload.size(), 1s);
  ASSERT_FALSE(arrived.empty());
  EXPECT_LT(arrived.size(), payload.size());
  EXPECT_EQ(arrived, payload.substr(0, arrived.size()));
}

TEST_F(PortIoTest, AHungUpLineReadsAsNothingAndSwallowsWrites) {
  pty_.CloseMaster();
  char buffer[64];
  EXPECT_EQ(port_->Poll(buffer, sizeof buffer), 0u);
  WriteWithGuard("+++");
  WriteWithGuard(std::string(100000, 'x'));  // more than a terminal buffers
  EXPECT_EQ(port_->Poll(buffer, sizeof buffer), 0u);
  port_.reset();  // closing a dead line works
}

}  // namespace
}  // namespace tolvane
