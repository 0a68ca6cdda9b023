/*
 * Walks from a top directory down to the port directory one component at a time, holding a
 * descriptor for the current level and checking it before the next is opened. Open first splits
 * the path into components by its text alone, then makes the walk; a failure yields an object with
 * descriptor -1 and a reason, success one that owns the last descriptor. Names and the look-ups of
 * callers then start from that descriptor.
 */
#include "serial/PortDirectory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {
namespace {

// Stops at one character, so that "/" stays "/".
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The components below `top` on the way to `path`; none when `path` does not lie inside it.
std::optional<std::vector<std::string>> ComponentsBelow(const std::string& top,
                                                        const std::string& path) {
  if (path == top) return std::vector<std::string>{};
  // The added slash keeps "/a" from matching "/ab"; the root already ends in one.
  const std::string prefix = top == "/" ? top : top + "/";
  if (path.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::vector<std::string> parts;
  size_t start = prefix.size();
  // With top "/a" and path "/a/b//./c" the parts are "b", "", "." and "c", of which "b" and "c"
  // are kept.
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, slash - start);
    if (part == "..") return std::nullopt;  // would climb back out of what was checked
    if (!part.empty() && part != ".") parts.push_back(part);
    start = slash + 1;
  }
  return parts;
}

// Why the directory open as `fd` cannot be trusted; empty when it can.
std::string Distrust(int fd, const std::string& shown) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return "cannot inspect " + shown + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return shown + " is not a directory";
  if (st.st_uid != ::geteuid()) return shown + " belongs to another user";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return shown + " is writable by other users";
  return {};
}

// O_NOFOLLOW: a symlink in the chain is refused rather than followed to wherever it points.
int OpenDirectoryAt(int parent, const std::string& name) {
  return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::string OpenFailure(const std::string& shown) {
  // A symlink refused under O_DIRECTORY and O_NOFOLLOW may give either error, so both share one
  // message.
  if (errno == ELOOP || errno == ENOTDIR) return shown + " is not a real directory";
  return "cannot open " + shown + ": " + std::strerror(errno);
}

}  // namespace

PortDirectory PortDirectory::Open(const PortLocations& where) {
  return Open(where.portDirectoryTop, where.portDirectory);
}

PortDirectory PortDirectory::Open(const std::string& topGiven, const std::string& pathGiven) {
  const std::string path = WithoutTrailingSlashes(pathGiven);
  if (path.empty()) return PortDirectory(path, -1, "no port directory");
  // Without a top the path is its own top: no components follow, and it alone is checked.
  const std::string top = topGiven.empty() ? path : WithoutTrailingSlashes(topGiven);
  const std::optional<std::vector<std::string>> below = ComponentsBelow(top, path);
  if (!below) return PortDirectory(path, -1, path + " does not lie inside " + top);
  int fd = OpenDirectoryAt(AT_FDCWD, top);
  if (fd < 0) return PortDirectory(path, -1, OpenFailure(top));
  std::string shown = top;
  // Checks one directory more than there are components: for "b" and "c" below "/a" it checks
  // "/a", "/a/b" and "/a/b/c", then leaves at i == 2 with `fd` still open.
  for (size_t i = 0;; ++i) {
    if (std::string problem = Distrust(fd, shown); !problem.empty()) {
      ::close(fd);
      return PortDirectory(path, -1, std::move(problem));
    }
    if (i == below->size()) break;
    shown += (shown == "/" ? "" : "/") + (*below)[i];
    const int next = OpenDirectoryAt(fd, (*below)[i]);
    ::close(fd);
    if (next < 0) return PortDirectory(path, -1, OpenFailure(shown));
    fd = next;
  }
  return PortDirectory(path, fd, {});
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
PortDirectory::PortDirectory(PortDirectory&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      problem_(std::move(other.problem_)) {}

PortDirectory& PortDirectory::operator=(PortDirectory&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    problem_ = std::move(other.problem_);
  }
  return *this;
}

PortDirectory::~PortDirectory() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::unordered_set<std::string>> PortDirectory::Names() const {
  if (fd_ < 0) return std::nullopt;
  // A handle of its own: reading the listing moves the position of the one it comes from.
  const int listing = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return std::nullopt;
  DIR* dir = ::fdopendir(listing);
  // Once fdopendir() succeeds, closedir() also closes `listing`; when it fails, the descriptor is
  // still ours to close.
  if (dir == nullptr) {
    ::close(listing);
    return std::nullopt;
  }
  std::unordered_set<std::string> names;
  while (const dirent* entry = ::readdir(dir)) names.insert(entry->d_name);
  ::closedir(dir);
  return names;
}

}  // namespace tolvane
