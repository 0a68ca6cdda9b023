#include "serial/LockFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {
namespace {

constexpr std::string_view kDev = "/dev/";
constexpr size_t kMaxLockFileBytes = 64;
constexpr long kPidLimit = 4'194'304;  // the kernel's ceiling for pid_max on 64-bit systems

std::string LockNameOf(const std::string& path) {
  std::string name;
  if (path.compare(0, kDev.size(), kDev) == 0) {
    name = path.substr(kDev.size());
    std::replace(name.begin(), name.end(), '/', '_');
  } else {
    const size_t slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
  }
  return name.empty() ? name : "LCK.." + name;
}

// The largest process id the system hands out; a lock naming one above it names no process.
long MaxPid() {
  std::ifstream in("/proc/sys/kernel/pid_max");
  long limit = 0;
  // pid_max is the first id no longer handed out.
  return in >> limit && limit > 1 && limit <= kPidLimit ? limit - 1 : kPidLimit - 1;
}

std::optional<pid_t> ValidPid(long pid) {
  if (pid <= 0 || pid > MaxPid()) return std::nullopt;
  return static_cast<pid_t>(pid);
}

std::optional<pid_t> ParsePid(const char* bytes, size_t length) {
  const bool text = std::all_of(bytes, bytes + length, [](char c) {
    return (c >= '0' && c <= '9') || c == ' ' || c == '\n' || c == '\t';
  });
  if (!text && length == sizeof(std::int32_t)) {
    std::int32_t pid = 0;
    std::memcpy(&pid, bytes, sizeof pid);
    return ValidPid(pid);
  }
  size_t i = 0;
  while (i < length && (bytes[i] == ' ' || bytes[i] == '\t')) ++i;
  long pid = 0;
  const size_t digits = i;
  // Digits beyond the limit only make the number larger still: it stays above the limit
  // rather than wrapping round to some live process's id.
  for (; i < length && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
    if (pid <= kPidLimit) pid = pid * 10 + (bytes[i] - '0');
  }
  if (i == digits) return std::nullopt;
  return ValidPid(pid);
}

// The process a lock file names. O_NONBLOCK and the check for a regular file keep a FIFO or
// a device that someone put in the shared directory from making us wait.
std::optional<pid_t> LockOwner(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  char bytes[kMaxLockFileBytes];
  ssize_t length = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) length = ::read(fd, bytes, sizeof bytes);
  ::close(fd);
  if (length <= 0) return std::nullopt;
  return ParsePid(bytes, static_cast<size_t>(length));
}

bool Alive(pid_t pid) {
  if (pid <= 0 || pid == ::getpid()) return false;
  return ::kill(pid, 0) == 0 || errno == EPERM;  // EPERM: alive, but another user's
}

}  // namespace

std::vector<std::string> LockFileNames(const std::string& reachedAs,
                                       const std::string& devicePath) {
  std::vector<std::string> names;
  for (const std::string& path : {reachedAs, devicePath}) {
    std::string name = LockNameOf(path);
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(std::move(name));
    }
  }
  return names;
}

std::optional<LockFileClaim> LiveLockFile(const std::vector<std::string>& directories,
                                          const std::vector<std::string>& names) {
  for (const std::string& directory : directories) {
    for (const std::string& name : names) {
      const std::string path = directory + "/" + name;
      const std::optional<pid_t> owner = LockOwner(path);
      if (owner && Alive(*owner)) return LockFileClaim{path, *owner};
    }
  }
  return std::nullopt;
}

}  // namespace tolvane
