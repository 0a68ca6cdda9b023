// Times programs from process start to their dialog shown, and reads their resident memory at
// that moment:
//   tolvane-bench-startup [--runs N] ASSISTANT YARDSTICK [REFERENCE]
// Each program prints "shown_ns=<CLOCK_MONOTONIC ns> rss_kb=<kB>" once its dialog has been
// painted (ShownProbe) and then ends by itself. The programs run in turn, N times each, after
// one unmeasured run each so that all start with warm caches. The figure is the assistant's
// median over the yardstick's; a reference program is reported beside it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Median.h"
#include "ProcessStats.h"

extern char** environ;

namespace {

using tolvane::bench::Median;
using tolvane::bench::MonotonicNanoseconds;

constexpr int kTimeoutMs = 30000;

struct Sample {
  double startMs = 0;
  double rssMb = 0;
};

std::string ReadAll(int fd, pid_t child) {
  std::string out;
  char buffer[512];
  for (;;) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, kTimeoutMs) <= 0) {
      kill(child, SIGKILL);  // hung: our own child, by its id
      break;
    }
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

// Standard output comes back through a pipe; the platform's chatter on standard error is
// dropped.
std::optional<Sample> RunOnce(const std::string& program) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
  pid_t child = 0;
  const long long startedAt = static_cast<long long>(MonotonicNanoseconds());
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return std::nullopt;
  }
  const std::string out = ReadAll(pipeFds[0], child);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  long long shownAt = 0;
  long rssKb = 0;
  const size_t at = out.find("shown_ns=");
  if (at == std::string::npos ||
      std::sscanf(out.c_str() + at, "shown_ns=%lld rss_kb=%ld", &shownAt, &rssKb) != 2) {
    return std::nullopt;
  }
  return Sample{static_cast<double>(shownAt - startedAt) / 1e6, static_cast<double>(rssKb) / 1024};
}

struct Series {
  std::string program;
  std::vector<double> startMs;
  std::vector<double> rssMb;
};

bool Measure(Series& series) {
  const std::optional<Sample> sample = RunOnce(series.program);
  if (!sample) {
    std::fprintf(stderr, "%s did not report its dialog shown\n", series.program.c_str());
    return false;
  }
  series.startMs.push_back(sample->startMs);
  series.rssMb.push_back(sample->rssMb);
  return true;
}

void PrintSeries(const char* label, const Series& s) {
  std::printf("  %-30s shown after %6.1f ms (min %.1f, max %.1f), resident %5.1f MB\n", label,
              Median(s.startMs), *std::min_element(s.startMs.begin(), s.startMs.end()),
              *std::max_element(s.startMs.begin(), s.startMs.end()), Median(s.rssMb));
}

void PrintRatio(const char* label, const Series& a, const Series& b, const char* target) {
  std::printf("  %-30s start-up %.2f, memory %.2f%s\n", label,
              Median(a.startMs) / Median(b.startMs), Median(a.rssMb) / Median(b.rssMb), target);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 15;
  std::vector<Series> series;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      series.push_back(Series{arg, {}, {}});
    }
  }
  if (series.size() < 2 || series.size() > 3) {
    std::fprintf(stderr,
                 "usage: tolvane-bench-startup [--runs N] ASSISTANT YARDSTICK [REFERENCE]\n");
    return 2;
  }
  for (const Series& s : series) {
    if (!RunOnce(s.program)) {
      std::fprintf(stderr, "%s did not report its dialog shown\n", s.program.c_str());
      return 1;
    }
  }
  for (int i = 0; i < runs; ++i) {
    for (Series& s : series) {
      if (!Measure(s)) return 1;
    }
  }
  std::printf("5. Start-up and memory, process start to dialog shown (median of %d runs each):\n",
              runs);
  PrintSeries("assistant", series[0]);
  PrintSeries("minimal Qt dialog", series[1]);
  if (series.size() == 3) PrintSeries("dialog template alone", series[2]);
  PrintRatio("assistant / minimal:", series[0], series[1], " (target <= 1.2 each)");
  if (series.size() == 3) {
    PrintRatio("template alone / minimal:", series[2], series[1], "");
    PrintRatio("assistant / template alone:", series[0], series[2], "");
  }
  return 0;
}
