/*
 * Finds out whether a serial port can be opened now and puts the reason into words when it cannot.
 * CheckPort probes a device itself, from cheap checks to real opens, while OpenFailure explains an
 * open that has already failed. Both draw on the same reason helpers, so one state reads alike on
 * either path. The names of holders come from /proc and are looked up when the message is made, so
 * they describe that moment and not the moment of the failure.
 */
#include "cli/platform/posix/PortHolderCheck.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "cli/words/PortWords.h"

#include "serial/PortHandle.h"
#include "serial/PortInUse.h"
#include "serial/PortNaming.h"

namespace tolvane::cli {
namespace {

// "minicom (pid 4711)".
std::string ProcessNamed(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  // Stays empty when the process has ended and its comm file cannot be read, which gives "unknown
  // program (pid 4711)".
  std::string name;
  std::getline(in, name);
  return (name.empty() ? std::string("unknown program") : name) + " (pid " + std::to_string(pid) +
         ")";
}

// The process holding an flock on the file with this device and inode, from /proc/locks
// ("1: FLOCK  ADVISORY  WRITE 4711 00:19:5 0 EOF"); 0 when none.
int FlockHolder(const struct stat& st) {
  std::ifstream in("/proc/locks");
  std::string line;
  while (std::getline(in, line)) {
    // A line with "->" is a process still waiting for a lock, not one that holds it.
    if (line.find("FLOCK") == std::string::npos || line.find("->") != std::string::npos) continue;
    std::istringstream fields(line);
    std::string id, kind, advisory, access, where;
    int pid = 0;
    if (!(fields >> id >> kind >> advisory >> access >> pid >> where)) continue;
    unsigned major = 0, minor = 0;
    unsigned long inode = 0;
    // Device numbers are hexadecimal and the inode is decimal: "00:19:5" is major 0, minor 25,
    // inode 5.
    if (std::sscanf(where.c_str(), "%x:%x:%lu", &major, &minor, &inode) != 3) continue;
    // The lock belongs to the device node as a file, so it is matched by the file system the node
    // lies on (st_dev) and its inode, not by the device it stands for (st_rdev).
    if (major == ::major(st.st_dev) && minor == ::minor(st.st_dev) && inode == st.st_ino) {
      return pid;
    }
  }
  return 0;
}

std::string GroupName(gid_t gid) {
  const group* entry = ::getgrgid(gid);
  // The entry is storage of the C library that a later lookup may overwrite; the name is copied
  // into the returned string. A group without an entry is shown by its number.
  return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

std::string UserName(uid_t uid) {
  const passwd* entry = ::getpwuid(uid);
  return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

std::string PermissionReason(const std::string& path, const struct stat& st) {
  // Both bits are needed, since a port is opened for reading and writing: mode 0660 leads to the
  // advice to join the group, 0600 or 0640 to naming the owner.
  const bool groupMayUse = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
  if (!groupMayUse) {
    return "no permission: only " + UserName(st.st_uid) + " may open " + path;
  }
  const std::string group = GroupName(st.st_gid);
  return "no permission to open " + path + ": join the group \"" + group + "\" (sudo usermod -aG " +
         group + " $USER), then log out and in again for it to count";
}

// Who holds the port, as far as the system shows, and the lock file that claims it with the
// process it names, so that a lock left behind can be judged and removed.
std::string InUseReason(const std::string& path, const std::optional<LockFileClaim>& lock) {
  const std::string holders = HolderNames(path);
  // Holders and lock file are independent findings: both give "in use by A; lock file L names B",
  // a lock file alone "in use: lock file L names B", neither "in use by another program".
  std::string reason = holders.empty() ? std::string("in use") : "in use by " + holders;
  if (lock) {
    reason += (holders.empty() ? ": " : "; ") + std::string("lock file ") + lock->path + " names " +
              ProcessNamed(static_cast<int>(lock->pid));
  } else if (holders.empty()) {
    reason += " by another program";
  }
  return reason;
}

std::string NoDeviceReason(const std::string& path, int error) {
  return "no device behind " + path + ": " + std::strerror(error);
}

// The open's finding in the words CheckPort uses for the same state.
std::string OpenProblemReason(const OpenResult& result) {
  const std::string& device = result.device;
  switch (result.problem) {
    case OpenProblem::NoDevice:
      if (device.empty()) return "no device: the number maps to none";
      // ENOENT means the node itself is gone; with another error the system's own words are added.
      return result.systemError == ENOENT ? "no device at " + device + " (unplugged?)"
                                          : NoDeviceReason(device, result.systemError);
    case OpenProblem::InUse: {
      std::optional<LockFileClaim> lock;
      if (!result.lockFile.empty()) {
        // Rebuilt from the result's separate fields so that InUseReason serves this path and
        // CheckPort alike.
        lock = LockFileClaim{result.lockFile, static_cast<pid_t>(result.lockPid)};
      }
      return InUseReason(device, lock);
    }
    case OpenProblem::NoPermission: {
      struct stat st {};
      if (::stat(device.c_str(), &st) != 0) return "no permission to open " + device;
      return PermissionReason(device, st);
    }
    case OpenProblem::Other:
      return device + ": " + std::strerror(result.systemError);
    // OpenFailure words a refused rate itself and does not come here with one.
    case OpenProblem::RateRefused:
    case OpenProblem::None:
      break;
  }
  return "available";
}

}  // namespace

std::string HolderNames(const std::string& devicePath) {
  struct stat st {};
  if (::stat(devicePath.c_str(), &st) != 0) return {};
  std::vector<int> pids;
  const int locker = FlockHolder(st);
  // This program's own lock is not reported as another holder; 0 means that no lock was found.
  if (locker > 0 && locker != static_cast<int>(::getpid())) pids.push_back(locker);
  for (const pid_t pid : PortHolders::Find({{st.st_rdev, devicePath}}).Holders(st.st_rdev)) {
    // The lock's holder usually has the device open too, and must not be listed twice.
    if (pid != locker) pids.push_back(pid);
  }
  std::string text;
  for (const int pid : pids) {
    if (!text.empty()) text += ", ";
    text += ProcessNamed(pid);
  }
  return text;
}

PortAvailability CheckPort(const PortLocations& where, const ComDevice& device,
                           const PortHolders& holders) {
  if (device.Empty()) return {PortState::NoDevice, "no device: the number maps to none"};
  const std::string& shown = device.shown;
  struct stat st {};
  // With no flags the call follows links, so a link that leads nowhere ends here as a missing
  // device.
  if (::fstatat(device.atFd, device.name.c_str(), &st, 0) != 0) {
    return {PortState::NoDevice, "no device at " + shown + " (unplugged?)"};
  }
  if (!S_ISCHR(st.st_mode)) return {PortState::Unusable, shown + " is not a terminal device"};
  const std::string own = ResolvedDevicePath(device);
  // Asked before any open, so a claim that is found settles the answer without touching the
  // device.
  const PortClaim claim = ClaimedElsewhere(where, shown, own, st.st_rdev, holders);
  if (claim.Claimed()) {
    return {PortState::InUse, InUseReason(own.empty() ? shown : own, claim.lockFile)};
  }
  if (PortHandle::OpenExclusive(device.atFd, device.name).Valid()) {
    return {PortState::Available, "available"};
  }
  // Why not: the plain open tells about rights and absent hardware, success means a lock.
  const int fd =
      ::openat(device.atFd, device.name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // Saved at once, because close and the lookups that build the reasons may change errno.
  const int error = errno;
  if (fd >= 0) {
    ::close(fd);
    // The device opens plainly although the exclusive open failed, so rights and hardware are not
    // the cause.
    return {PortState::InUse, InUseReason(own.empty() ? shown : own, std::nullopt)};
  }
  switch (error) {
    case EACCES:
    case EPERM:
      return {PortState::NoPermission, PermissionReason(shown, st)};
    case EBUSY:
      return {PortState::InUse, InUseReason(own.empty() ? shown : own, std::nullopt)};
    // The node was there for fstatat, so ENOENT means it vanished since; the others mean a node
    // without working hardware behind it.
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case EIO:
      return {PortState::NoDevice, NoDeviceReason(shown, error)};
    default:
      return {PortState::Unusable, shown + ": " + std::strerror(error)};
  }
}

std::string OpenFailure(const OpenResult& result, const PortId& port, int baud) {
  if (port.network) return NetworkOpenFailure(result, port, baud);
  // Told apart from the rest because the port was reached and only its speed was refused, hence
  // "cannot set" instead of "cannot open".
  if (result.problem == OpenProblem::RateRefused) {
    return "cannot set " + port.Name() + " to " + std::to_string(baud) +
           " baud: the adapter does not support this rate";
  }
  return "cannot open " + port.Name() + ": " + OpenProblemReason(result);
}

}  // namespace tolvane::cli
