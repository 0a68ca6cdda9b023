// What the module puts on the line, and when: at a UART's pace a byte reaches the PC one byte
// time after the one before it. Driven with a clock of the test's own over a pipe.
#include "module-sim/LineOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string>

#include <gtest/gtest.h>

namespace tolvane::testing {
namespace {

using namespace std::chrono_literals;
using Clock = LineOutput::Clock;

// The PC's end of the line: what the output wrote so far.
class LineOutputTest : public ::testing::Test {
 protected:
  LineOutputTest() {
    EXPECT_EQ(pipe2(fds_.data(), O_NONBLOCK | O_CLOEXEC), 0);
  }
  ~LineOutputTest() override {
    close(fds_[0]);
    close(fds_[1]);
  }

  std::string PumpAt(std::chrono::nanoseconds since) {
    output_.Pump(fds_[1], start_ + since);
    std::string got;
    std::array<char, 256> buffer{};
    for (ssize_t n; (n = read(fds_[0], buffer.data(), buffer.size())) > 0;) {
      got.append(buffer.data(), static_cast<size_t>(n));
    }
    return got;
  }

  std::array<int, 2> fds_{};
  LineOutput output_;
  const Clock::time_point start_ = Clock::now();
};

TEST_F(LineOutputTest, APacedAnswerGoesOutOneByteTimeAfterAnother) {
  EXPECT_EQ(output_.Send("abcdef", start_, 1ms), start_ + 6ms);
  output_.EndAnswer();
  EXPECT_EQ(PumpAt(999us), "");
  EXPECT_EQ(output_.NextDue(), start_ + 1ms);
  EXPECT_EQ(PumpAt(3ms), "abc");
  EXPECT_EQ(output_.NextDue(), start_ + 4ms);
  EXPECT_EQ(output_.answersWritten(), 0u);
  EXPECT_EQ(PumpAt(60ms), "def");
  EXPECT_EQ(output_.answersWritten(), 1u);
  EXPECT_FALSE(output_.NextDue());
}

TEST_F(LineOutputTest, AnUnpacedAnswerGoesOutWholeWhenDue) {
  output_.Send("abcdef", start_ + 5ms);
  EXPECT_EQ(PumpAt(4ms), "");
  EXPECT_EQ(output_.NextDue(), start_ + 5ms);
  EXPECT_EQ(PumpAt(5ms), "abcdef");
}

// A piece starts once the one before it has gone out, never while it is still on the line.
TEST_F(LineOutputTest, PiecesFollowOneAnotherOnTheLine) {
  EXPECT_EQ(output_.Send("ab", start_, 1ms), start_ + 2ms);
  EXPECT_EQ(output_.Send("cd", start_, 1ms), start_ + 4ms);
  EXPECT_EQ(output_.Send("ef", start_ + 10ms, 1ms), start_ + 12ms);
  EXPECT_EQ(PumpAt(3ms), "abc");
  EXPECT_EQ(PumpAt(10ms), "d");
  EXPECT_EQ(PumpAt(11ms), "e");
}

// A line that takes no more holds the rest back until it has room again.
TEST_F(LineOutputTest, AFullLineHoldsTheRestBack) {
  constexpr size_t kMoreThanAPipeHolds = size_t{1} << 20;
  output_.SendJunk(kMoreThanAPipeHolds, start_);
  output_.Pump(fds_[1], start_);
  EXPECT_TRUE(output_.Full());
  size_t received = 0;
  while (received < kMoreThanAPipeHolds) {
    const std::string got = PumpAt(1ms);
    ASSERT_FALSE(got.empty());
    received += got.size();
  }
  EXPECT_EQ(received, kMoreThanAPipeHolds);
  EXPECT_FALSE(output_.Full());
  EXPECT_FALSE(output_.NextDue());
}

}  // namespace
}  // namespace tolvane::testing
