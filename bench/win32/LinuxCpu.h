#pragma once

#include <string>

// CPU time as Linux accounts it, read under Wine through its Z: drive (Wine runs each Windows
// thread as a Linux thread of the program's process). The Windows calls exist under Wine but
// are coarser: GetThreadTimes ticks in 10 ms steps. Negative when the file cannot be read
// (not under Wine).
namespace tolvane::bench::win32 {

// The calling thread's time on a CPU, from the scheduler's account (nanosecond resolution).
double ThisThreadCpuMs();

// User and system time of a Linux process, all its threads: "self" or a process id.
double LinuxProcessCpuSeconds(const std::string& pid);

}  // namespace tolvane::bench::win32
