#include "serial/PortHolders.h"

#include <cctype>
#include <cstdio>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {
namespace {

bool AllDigits(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name) {
    if (!std::isdigit(static_cast<unsigned char>(*name))) return false;
  }
  return true;
}

// Calls `use(name)` for each entry of `dir` whose name is a number: a process id under /proc,
// a descriptor under /proc/<pid>/fd.
template <typename Use>
void ForEachNumbered(DIR* dir, Use use) {
  while (const dirent* entry = ::readdir(dir)) {
    if (AllDigits(entry->d_name)) use(entry->d_name);
  }
}

}  // namespace

PortHolders PortHolders::Find(const std::vector<dev_t>& devices) {
  PortHolders found;
  if (devices.empty()) return found;
  const std::unordered_set<dev_t> wanted(devices.begin(), devices.end());
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return found;
  const std::string self = std::to_string(::getpid());
  ForEachNumbered(processes, [&](const char* pid) {
    if (self == pid || found.held_.size() == wanted.size()) return;
    char fdPath[sizeof(dirent::d_name) + 4];
    std::snprintf(fdPath, sizeof fdPath, "%s/fd", pid);
    const int fdDir = ::openat(::dirfd(processes), fdPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* descriptors = fdDir < 0 ? nullptr : ::fdopendir(fdDir);
    if (descriptors == nullptr) {  // another user's process, or one that just ended
      if (fdDir >= 0) ::close(fdDir);
      return;
    }
    ++found.stats_.processes;
    ForEachNumbered(descriptors, [&](const char* fd) {
      ++found.stats_.descriptors;
      struct stat st {};
      // Following the descriptor's link stats the open file itself, wherever it was opened.
      if (::fstatat(::dirfd(descriptors), fd, &st, 0) != 0 || !S_ISCHR(st.st_mode)) return;
      if (wanted.count(st.st_rdev) != 0) found.held_.insert(st.st_rdev);
    });
    ::closedir(descriptors);
  });
  ::closedir(processes);
  return found;
}

}  // namespace tolvane
