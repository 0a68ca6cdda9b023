/*
 * Times a wait-and-read loop on a thread of its own and relates the CPU time that thread used to
 * the wall time asked for. The thread reads its own CPU clock, so work done elsewhere in the
 * process stays out of the figure.
 */
#include "BareLoop.h"

#include <fcntl.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "protocol/LinkWorker.h"

namespace tolvane::bench {
namespace {

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A pseudo-terminal's slave side, opened for non-blocking reads; -1 when none can be had.
struct QuietLine {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  int slave = -1;
  QuietLine() {
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
  }
  ~QuietLine() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
};

}  // namespace

double BareLoopPercent(double seconds) {
  double cpu = 0;
  std::thread loop([&] {
    QuietLine line;
    std::mutex mutex;
    std::condition_variable never;
    char buffer[1024];
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Read after the pseudo-terminal is open, so that setting it up is not counted.
    const double start = ThreadCpuSeconds();
    std::unique_lock hold(mutex);
    while (std::chrono::steady_clock::now() < end) {
      if (line.slave >= 0 && read(line.slave, buffer, sizeof buffer) < 0) {
        // nothing to read, as expected
      }
      // The predicate is constantly false, so a spurious wake-up goes back to waiting and cannot
      // add passes to the loop.
      never.wait_for(hold, kPollPeriod, [] { return false; });
    }
    cpu = ThreadCpuSeconds() - start;
  });
  loop.join();
  // The join above makes `cpu` complete before it is read. 0.05 s of CPU over 10 s gives 0.5;
  // `seconds` is the divisor and must be above zero.
  return 100.0 * cpu / seconds;
}

}  // namespace tolvane::bench
