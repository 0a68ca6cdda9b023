#include "ProcessCpu.h"

#include "win32ui/Win32Api.h"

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
