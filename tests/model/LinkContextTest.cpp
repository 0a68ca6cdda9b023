#include "model/LinkContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "model/ContextLock.h"

namespace tolvane {
namespace {

// A long session keeps its latest records only; serials go on counting, so an observer that
// remembers the last one it saw misses nothing that is kept.
TEST(LinkContext, KeepsTheLatestRecordsWithRisingSerials) {
  LinkContext ctx;
  const size_t added = LinkContext::kKeptRecords + 5;
  for (size_t i = 0; i < added; ++i) {
    ContextLock hold(ctx.mutex);
    ctx.AddRecord({.op = OP_SET_POWER, .state = RX_SET_POWER, .value = std::to_string(i)});
  }
  const std::vector<RequestRecord> kept = ctx.RecordsAfter(0);
  ASSERT_EQ(kept.size(), LinkContext::kKeptRecords);
  EXPECT_EQ(kept.front().serial, 6u);
  EXPECT_EQ(kept.front().value, "5");
  EXPECT_EQ(kept.back().serial, added);
  EXPECT_EQ(ctx.LastRecordSerial(), added);
  const std::vector<RequestRecord> latest = ctx.RecordsAfter(added - 2);
  ASSERT_EQ(latest.size(), 2u);
  EXPECT_EQ(latest[0].serial, added - 1);
  EXPECT_TRUE(ctx.RecordsAfter(added).empty());
}

TEST(LinkContext, ResetOnCloseClearsWhatWasLearntOnly) {
  LinkContext ctx;
  ContextLock hold(ctx.mutex);
  ctx.fixedMode = true;
  ctx.compactModel = true;
  ctx.readAll = true;
  ctx.rxState = RX_GET_BAND;
  ctx.pendingOp = OP_READ_ALL;
  ctx.reqWorkMode = 3;
  ctx.reqPower = 2;
  ctx.band = 3;
  ctx.reqBand = 1;
  ctx.reqUartBaud = 115200;
  ctx.bandwidthMHz = 10;
  ctx.reqBandwidthIndex = 2;
  ctx.keyText.Assign("123456");
  ctx.fixedFreqText.Assign("24415");
  ctx.ports.push_back({3, "/dev/ttyS2", "", "", ""});
  ctx.codeText = "123456";
  ctx.fixedFreqSel = "2441";

  ctx.ResetOnClose();

  EXPECT_FALSE(ctx.fixedMode);
  EXPECT_EQ(ctx.reqWorkMode, 0);
  EXPECT_EQ(ctx.reqPower, 0);
  EXPECT_EQ(ctx.band, 0);
  EXPECT_EQ(ctx.reqBand, 0);
  EXPECT_EQ(ctx.reqUartBaud, 0);
  EXPECT_EQ(ctx.bandwidthMHz, 0);
  EXPECT_EQ(ctx.reqBandwidthIndex, 0);
  EXPECT_TRUE(ctx.keyText.Empty());
  EXPECT_TRUE(ctx.fixedFreqText.Empty());
  // Kept across a close.
  EXPECT_TRUE(ctx.compactModel);
  EXPECT_TRUE(ctx.readAll);
  EXPECT_EQ(ctx.rxState, RX_GET_BAND);
  EXPECT_EQ(ctx.pendingOp, OP_READ_ALL);
  EXPECT_EQ(ctx.portCount(), 1);
  EXPECT_EQ(ctx.codeText, "123456");  // the next module may be given the same code and channel
  EXPECT_EQ(ctx.fixedFreqSel, "2441");
}

TEST(LinkContext, ShortTextsAreCutToSevenCharacters) {
  LinkContext ctx;
  ContextLock hold(ctx.mutex);
  ctx.keyText.Assign("12345678901");
  EXPECT_EQ(ctx.keyText.View(), "1234567");
  ctx.fixedFreqText.Assign("1234567");
  EXPECT_EQ(ctx.fixedFreqText.View(), "1234567");
  ctx.fixedFreqText.Assign("816");
  EXPECT_EQ(ctx.fixedFreqText.View(), "816");
  ctx.keyText.Assign("");
  EXPECT_TRUE(ctx.keyText.Empty());
}

TEST(LinkContext, AppendLogAppendsExactlyAndRequestsARefresh) {
  LinkContext ctx;
  int refreshes = 0;
  ctx.SetRefreshPoster([&] { ++refreshes; });
  ctx.AppendLog("\r\nGet Power Done!\r\n");
  ctx.AppendLog("Error!\r\n");
  ctx.AppendLog("");
  EXPECT_EQ(ctx.LogText(), "\r\nGet Power Done!\r\nError!\r\n");
  EXPECT_EQ(refreshes, 3);
}

TEST(LinkContext, AppendLogWithoutPosterStillAppends) {
  LinkContext ctx;
  ctx.AppendLog("x");
  EXPECT_EQ(ctx.LogText(), "x");
}

// The poster runs without the lock held, so it may take the lock itself (as the dialog's
// refresh does) without deadlock, and appends from two threads all arrive whole.
TEST(LinkContext, AppendLogFromTwoThreadsKeepsEveryLineWhole) {
  LinkContext ctx;
  std::atomic<int> refreshes{0};
  ctx.SetRefreshPoster([&] {
    ContextLock hold(ctx.mutex);
    ++refreshes;
  });
  constexpr int kLines = 2000;
  auto writer = [&](const char* line) {
    for (int i = 0; i < kLines; ++i) ctx.AppendLog(line);
  };
  std::thread a(writer, "AAAA\r\n");
  std::thread b(writer, "BBBB\r\n");
  a.join();
  b.join();
  EXPECT_EQ(refreshes.load(), 2 * kLines);
  const std::string log = ctx.LogText();
  ASSERT_EQ(log.size(), size_t{2 * kLines * 6});
  for (size_t at = 0; at < log.size(); at += 6) {
    const std::string line = log.substr(at, 6);
    EXPECT_TRUE(line == "AAAA\r\n" || line == "BBBB\r\n") << "at " << at;
  }
}

// The poster is set, cleared and called under one lock of its own, so clearing it is safe
// while the worker posts: once the clear returns, the old poster never runs again.
TEST(LinkContext, NoPostReachesAPosterOnceItIsCleared) {
  LinkContext ctx;
  std::atomic<int> posts{0};
  std::atomic<bool> cleared{false};
  std::atomic<int> lateCalls{0};
  ctx.SetRefreshPoster([&] {
    if (cleared) ++lateCalls;
    ++posts;
  });
  std::atomic<int> postsAfterClear{0};
  std::thread worker([&] {
    while (postsAfterClear < 1000) {
      ctx.PostRefresh();
      if (cleared) ++postsAfterClear;
    }
  });
  while (posts < 100) std::this_thread::yield();
  ctx.SetRefreshPoster(nullptr);
  cleared = true;
  worker.join();
  EXPECT_EQ(lateCalls.load(), 0);
}

}  // namespace
}  // namespace tolvane
