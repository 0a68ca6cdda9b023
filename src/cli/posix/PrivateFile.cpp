#include "cli/PrivateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace tolvane::cli {
namespace {

// O_EXCL refuses any name that exists, a dangling link included; O_NOFOLLOW says so twice.
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

bool WriteAll(int fd, std::string_view text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

std::string Failure(const std::string& path) {
  return "cannot write " + path + ": " + std::strerror(errno);
}

// A name beside `path` that is not there yet; the random part only avoids collisions, the
// exclusive create is what makes it safe.
int CreateTemporaryBeside(const std::string& path, mode_t mode, std::string& temporary) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary = dir + "." + base + "." + std::to_string(random() % 1000000) + ".tmp";
    const int fd = ::open(temporary.c_str(), kNewFileFlags, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view text, mode_t mode,
                         std::string& error) {
  std::string temporary;
  const int fd = CreateTemporaryBeside(path, mode, temporary);
  if (fd < 0) {
    error = Failure(path);
    return false;
  }
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  int why = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = errno;
  }
  // rename() replaces a link at `path` itself, never the file it points to.
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    why = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    errno = why;
    error = Failure(path);
  }
  return ok;
}

std::FILE* CreateFreshFile(const std::string& path, mode_t mode, std::string& error) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    error = Failure(path);
    return nullptr;
  }
  // Anything placed at the path since the unlink makes this fail rather than be written.
  const int fd = ::open(path.c_str(), kNewFileFlags, mode);
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "w");
  if (file == nullptr) {
    error = Failure(path);
    if (fd >= 0) ::close(fd);
  }
  return file;
}

}  // namespace tolvane::cli
