#include "ProcessCpu.h"

#include <tlhelp32.h>

#include <cstdio>

namespace tolvane::bench::win32 {
namespace {

// /proc counts process times in clock ticks of 1/100 s on every Linux architecture.
constexpr double kTicksPerSecond = 100;

double Seconds(const FILETIME& kernel, const FILETIME& user) {
  const auto count = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(count(kernel) + count(user)) / 1e7;
}

double ThreadSeconds(DWORD id) {
  HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (thread == nullptr) return -1;
  FILETIME created, exited, kernel, user;
  const bool got = GetThreadTimes(thread, &created, &exited, &kernel, &user) != FALSE;
  CloseHandle(thread);
  return got ? Seconds(kernel, user) : -1;
}

std::string ReadAll(const std::string& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[1024];
    text.assign(buffer, std::fread(buffer, 1, sizeof buffer, file));
    std::fclose(file);
  }
  return text;
}

}  // namespace

double OwnCpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1;
  return Seconds(kernel, user);
}

std::map<DWORD, double> ThreadCpuSeconds() {
  std::map<DWORD, double> threads;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return threads;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
    const double seconds = ThreadSeconds(entry.th32ThreadID);
    if (seconds >= 0) threads[entry.th32ThreadID] = seconds;
  }
  CloseHandle(snapshot);
  return threads;
}

double LinuxProcessCpuSeconds(const std::string& pid) {
  const std::string text = ReadAll("Z:\\proc\\" + pid + "\\stat");
  // The name in parentheses may hold spaces; the fields after it are fixed.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  unsigned long long user = 0;
  unsigned long long system = 0;
  if (std::sscanf(text.c_str() + close + 1,
                  " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) {
    return -1;
  }
  return static_cast<double>(user + system) / kTicksPerSecond;
}

}  // namespace tolvane::bench::win32
