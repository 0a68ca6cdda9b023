/*
 * Checks how a byte stream is cut into commands, using made-up times so that the idle gap is exact
 * and no test has to sleep. Feed appends the commands that a line end completes to the caller's
 * list, and TakeIdle hands out an unterminated one once the line has been quiet long enough.
 */
#include "module-sim/CommandFramer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

using namespace std::chrono_literals;
using Clock = CommandFramer::Clock;

TEST(CommandFramer, IdleGapEndsACommand) {
  CommandFramer framer;
  std::vector<std::string> ended;
  const Clock::time_point t0{};
  framer.Feed("+", t0, ended);
  framer.Feed("++", t0 + 5ms, ended);
  EXPECT_TRUE(ended.empty());
  // The gap runs from the latest byte, at 5 ms, not from the first. The deadline itself already
  // counts as idle; 1 ms earlier does not.
  EXPECT_EQ(framer.IdleDeadline(), t0 + 5ms + CommandFramer::kIdleGap);
  EXPECT_FALSE(framer.TakeIdle(t0 + 5ms + CommandFramer::kIdleGap - 1ms));
  EXPECT_EQ(framer.TakeIdle(t0 + 5ms + CommandFramer::kIdleGap), "+++");
  EXPECT_FALSE(framer.IdleDeadline());
  EXPECT_FALSE(framer.TakeIdle(t0 + 1s));
}

TEST(CommandFramer, CarriageReturnOrLineFeedEndsACommand) {
  CommandFramer framer;
  std::vector<std::string> ended;
  // Line ends with no bytes before them yield no empty commands, so "\r\n" ends just one.
  framer.Feed("+++\rAT^GPWR\r\nAT^GCHN\n\n\rATE", Clock::time_point{}, ended);
  EXPECT_EQ(ended, (std::vector<std::string>{"+++", "AT^GPWR", "AT^GCHN"}));
  EXPECT_EQ(framer.TakeIdle(Clock::time_point{} + 1s), "ATE");
}

TEST(CommandFramer, CommandsSeparatedByGapsStayApart) {
  CommandFramer framer;
  std::vector<std::string> ended;
  Clock::time_point t{};
  std::vector<std::string> commands;
  for (std::string_view command : {"+++", "AT^GPWR", "AT^SPWR=3"}) {
    framer.Feed(command, t, ended);
    t += 100ms;
    if (auto done = framer.TakeIdle(t)) commands.push_back(*done);
  }
  EXPECT_EQ(commands, (std::vector<std::string>{"+++", "AT^GPWR", "AT^SPWR=3"}));
}

TEST(CommandFramer, OverlongCommandKeepsItsStart) {
  CommandFramer framer;
  std::vector<std::string> ended;
  // Bytes past the limit are dropped and do not start a second command.
  framer.Feed(std::string(5000, 'A'), Clock::time_point{}, ended);
  framer.Feed("\r", Clock::time_point{}, ended);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], std::string(CommandFramer::kMaxCommandBytes, 'A'));
}

}  // namespace
}  // namespace tolvane
