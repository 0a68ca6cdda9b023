#pragma once

#include <string>

// CPU time of the processes around a Win32 benchmark under Wine.
namespace tolvane::bench::win32 {

// User and kernel time of this process, all its threads (GetProcessTimes; Wine takes it from
// Linux's accounts of the process).
double OwnCpuSeconds();

// User and system time of another Linux process from /proc, read through Wine's Z: drive, e.g.
// the simulator or the Wine server; negative when it cannot be read. Wine's server opens the
// files its programs name, so "self" here would be the server, not the caller.
double LinuxProcessCpuSeconds(const std::string& pid);

}  // namespace tolvane::bench::win32
