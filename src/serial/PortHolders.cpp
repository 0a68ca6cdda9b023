#include "serial/PortHolders.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// Whether an open file's path may be `devicePath`: the same path, or one ending in it (the
// device reached where /dev is mounted once more, in a container or chroot). Sockets, pipes
// and the like ("socket:[4711]") never match.
bool MayBe(std::string_view target, std::string_view devicePath) {
  return target.size() >= devicePath.size() &&
         target.substr(target.size() - devicePath.size()) == devicePath;
}

// The device `target` names by its path, or nullptr.
const PortHolders::Device* NamedDevice(const std::vector<PortHolders::Device>& wanted,
                                       std::string_view target) {
  for (const PortHolders::Device& device : wanted) {
    if (MayBe(target, device.path)) return &device;
  }
  return nullptr;
}

// The number of the character device descriptor `fd` has open; 0 when it has none open.
// `cachedOnly` takes the attributes the kernel has at hand: a device node's number never
// changes, and an open file on a network file system is then not asked of its server, which
// may be slow or gone.
dev_t CharDeviceOf(int descriptors, const char* fd, bool cachedOnly) {
  struct statx st {};
  const int flags = cachedOnly ? AT_STATX_DONT_SYNC : AT_STATX_SYNC_AS_STAT;
  if (::statx(descriptors, fd, flags, STATX_TYPE, &st) != 0 || !S_ISCHR(st.stx_mode)) return 0;
  return makedev(st.stx_rdev_major, st.stx_rdev_minor);
}

// The path descriptor `fd` of the process behind `descriptors` names; empty when unknown.
std::string LinkTarget(int descriptors, const char* fd) {
  char target[PATH_MAX];
  const ssize_t length = ::readlinkat(descriptors, fd, target, sizeof target);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof target) return {};
  return std::string(target, static_cast<size_t>(length));
}

}  // namespace

std::vector<pid_t> PortHolders::Holders(dev_t device) const {
  const auto found = held_.find(device);
  return found == held_.end() ? std::vector<pid_t>{} : found->second;
}

PortHolders PortHolders::Find(const std::vector<Device>& devices) {
  PortHolders found;
  std::vector<Device> wanted;
  for (const Device& device : devices) {
    if (!device.path.empty()) wanted.push_back(device);
  }
  if (wanted.empty()) return found;
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return found;
  const std::string self = std::to_string(::getpid());
  ForEachNumbered(processes, [&](const char* pidText) {
    if (self == pidText) return;
    char fdPath[sizeof(dirent::d_name) + 4];
    std::snprintf(fdPath, sizeof fdPath, "%s/fd", pidText);
    const int fdDir = ::openat(::dirfd(processes), fdPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* descriptors = fdDir < 0 ? nullptr : ::fdopendir(fdDir);
    if (descriptors == nullptr) {  // another user's process, or one that just ended
      if (fdDir >= 0) ::close(fdDir);
      return;
    }
    ++found.stats_.processes;
    const pid_t pid = static_cast<pid_t>(std::atol(pidText));
    ForEachNumbered(descriptors, [&](const char* fd) {
      ++found.stats_.descriptors;
      const std::string target = LinkTarget(::dirfd(descriptors), fd);
      // Sockets, pipes and the like ("socket:[4711]") name no path and are no port.
      if (target.empty() || target.front() != '/') return;
      // The cheap check first: a path that names a wanted device is confirmed by its number.
      // Failing that, the number alone: a process may hold the device under a name of its own,
      // as a container given it as another device does.
      const Device* named = NamedDevice(wanted, target);
      ++(named != nullptr ? found.stats_.examined : found.stats_.byNumber);
      // Following the descriptor's link looks at the open file itself, wherever it was opened.
      const dev_t device = CharDeviceOf(::dirfd(descriptors), fd, named == nullptr);
      for (const Device& candidate : wanted) {
        if (device == 0 || candidate.device != device) continue;
        std::vector<pid_t>& holders = found.held_[device];
        if (holders.empty() || holders.back() != pid) holders.push_back(pid);
        break;
      }
    });
    ::closedir(descriptors);
  });
  ::closedir(processes);
  return found;
}

}  // namespace tolvane
