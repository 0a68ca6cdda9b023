#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>

// What the benchmarks read about processes: clocks, CPU time, resident memory.
namespace tolvane::bench {

// CLOCK_MONOTONIC, the same clock in every process of the machine.
std::int64_t MonotonicNanoseconds();

// User and system time of this process, all its threads.
double OwnCpuSeconds();

// User and system time of another process from /proc; negative when it cannot be read.
double ProcessCpuSeconds(pid_t pid);

// Resident memory of this process (VmRSS); negative when it cannot be read.
long ResidentKilobytes();

struct ThreadTime {
  std::string name;
  double cpuSeconds = 0;
};

// CPU time of each thread of this process by thread id, from the scheduler's own accounts
// (/proc/self/task/*/schedstat, nanosecond resolution); empty where the kernel keeps none.
std::map<pid_t, ThreadTime> ThreadCpuTimes();

}  // namespace tolvane::bench
