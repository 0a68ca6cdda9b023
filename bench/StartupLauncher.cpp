// Times programs from process start to their dialog shown, and reads their resident memory at
// that moment:
//   tolvane-bench-startup [--runs N] [--smoke] ASSISTANT YARDSTICK [REFERENCE]
// Each program prints "shown_ns=<CLOCK_MONOTONIC ns> rss_kb=<kB>" once its dialog has been
// painted (ShownProbe) and then ends by itself. The programs run in turn, N times each, after
// one unmeasured run each so that all start with warm caches (--smoke: once each and no
// warm-up, to see that the benchmark still runs). The figure is the assistant's
// median over the yardstick's; a reference program is reported beside it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ProcessStats.h"
#include "StartupSeries.h"

extern char** environ;

namespace {

using tolvane::bench::MonotonicNanoseconds;

constexpr int kTimeoutMs = 30000;

using Sample = tolvane::bench::StartupSample;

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
  return Sample{.startMs = static_cast<double>(shownAt - startedAt) / 1e6,
                .memoryMb = static_cast<double>(rssKb) / 1024};
}

}  // namespace

int main(int argc, char** argv) {
  const auto command = tolvane::bench::ParseStartupCommand(argc, argv, 15, "tolvane-bench-startup");
  if (!command) return 2;
  const auto series = tolvane::bench::MeasureInTurn(
      command->programs.size(), command->runs, !command->smoke, [&](size_t index) {
        const std::string& program = command->programs[index];
        std::optional<Sample> sample = RunOnce(program);
        if (!sample) std::fprintf(stderr, "%s did not report its dialog shown\n", program.c_str());
        return sample;
      });
  if (!series) return 1;
  tolvane::bench::PrintStartupFigures(
      {.heading = "5. Start-up and memory, process start to dialog shown",
       .shown = "shown",
       .memory = "resident",
       .memoryRatio = "memory",
       .yardstick = "minimal Qt dialog"},
      command->runs, *series);
  return 0;
}
