/*
 * Reads clocks, CPU time and memory from the kernel, by system calls or by parsing text files
 * under /proc. Each call takes a fresh reading and keeps nothing, so a caller gets the cost of an
 * interval by subtracting two readings. What cannot be read from /proc comes back as -1 or as a
 * thread left out of the map.
 */
#include "ProcessStats.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <dirent.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tolvane::bench {
namespace {

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

std::int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

double OwnCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

double ProcessCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The command name may hold spaces; the fields after it start past its closing parenthesis.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  // Skipping the parenthesis and the space after it starts the stream at field 3: "7 (a b) S 1"
  // leaves "S 1".
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  // Fields 3 to 13 come first; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 13 && fields >> field; ++i) {
  }
  unsigned long long userTicks = 0;
  unsigned long long systemTicks = 0;
  if (!(fields >> userTicks >> systemTicks)) return -1;
  // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks give 2.5 s.
  return static_cast<double>(userTicks + systemTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long ResidentKilobytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    // stol skips the blanks before the number and stops at the unit after it.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

std::map<pid_t, ThreadTime> ThreadCpuTimes() {
  std::map<pid_t, ThreadTime> threads;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return threads;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string dir = std::string("/proc/self/task/") + entry->d_name;
    std::ifstream stat(dir + "/schedstat");
    std::ifstream comm(dir + "/comm");
    unsigned long long runNs = 0;
    ThreadTime thread;
    // A thread may end after readdir has listed it; its files then fail to read and it is left
    // out.
    if (!(stat >> runNs) || !std::getline(comm, thread.name)) continue;
    thread.cpuSeconds = static_cast<double>(runNs) / 1e9;
    threads[static_cast<pid_t>(std::stol(entry->d_name))] = thread;
  }
  closedir(tasks);
  return threads;
}

}  // namespace tolvane::bench
