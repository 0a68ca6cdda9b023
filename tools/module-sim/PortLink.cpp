/*
 * Gives a simulated line a file-system name by managing one symbolic link. Create claims the name,
 * Replace swings it to another target and Remove gives it up. They share target_, which is set
 * only once a link has been made, so it tells whether there is one to swing or remove.
 */
#include "module-sim/PortLink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "module-sim/SystemFailure.h"
#include "serial/PortDirectory.h"

namespace tolvane {

namespace {

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p, with 0700 for each directory made here.
bool MakeDirectories(const std::string& path, std::string& error) {
  // Starts past index 0 so that a leading slash yields no empty prefix: "/a/b" gives "/a", then
  // "/a/b". In the last round slash is npos and substr returns the whole path.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      error = SystemFailure("cannot create " + prefix);
      return false;
    }
    // EEXIST is also what mkdir reports for a plain file, hence this look; stat follows links, so
    // a link to a directory passes.
    if (!prefix.empty() && !IsDirectory(prefix)) {
      error = prefix + " exists and is not a directory";
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

std::string LinkTarget(const std::string& path) {
  char buffer[4096];
  const ssize_t length = readlink(path.c_str(), buffer, sizeof buffer);
  if (length < 0) return {};
  return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace

PortLink::PortLink(std::string top, std::string directory, int comNumber)
    : top_(std::move(top)),
      directory_(std::move(directory)),
      path_(directory_ + "/com" + std::to_string(comNumber)) {}

bool PortLink::Create(const std::string& target, std::string& error) {
  if (!MakeDirectories(directory_, error)) return false;
  // The second round retries the name after a dangling link was unlinked.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (symlink(target.c_str(), path_.c_str()) == 0) {
      target_ = target;
      return true;
    }
    if (errno != EEXIST) break;
    struct stat existing {};
    // lstat examines the link itself, access follows it to its target.
    const bool dangling = lstat(path_.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode) &&
                          access(path_.c_str(), F_OK) != 0;
    if (!dangling) {
      const std::string other = LinkTarget(path_);
      error = path_ + " already exists" + (other.empty() ? "" : " (linked to " + other + ")") +
              "; choose another COM number or remove it";
      return false;
    }
    unlink(path_.c_str());
  }
  error = SystemFailure("cannot link " + path_);
  return false;
}

bool PortLink::Replace(const std::string& target, std::string& error) {
  if (target_.empty()) return Create(target, error);
  const std::string fresh = path_ + ".new";
  unlink(fresh.c_str());
  // symlink cannot overwrite an existing name, but rename replaces it atomically.
  if (symlink(target.c_str(), fresh.c_str()) != 0 || rename(fresh.c_str(), path_.c_str()) != 0) {
    error = SystemFailure("cannot link " + path_);
    unlink(fresh.c_str());
    return false;
  }
  target_ = target;
  return true;
}

void PortLink::Remove() {
  if (target_.empty()) return;
  // The name may lead elsewhere by now; such a link is left in place.
  if (LinkTarget(path_) == target_) unlink(path_.c_str());
  target_.clear();
}

std::string PortLink::TrustProblem() const {
  return PortDirectory::Open(top_, directory_).Problem();
}

}  // namespace tolvane
