/*
 * Reads a profile's bytes from standard input or a regular file into memory, with both entry
 * points sharing one bounded read loop that leaves errno for them to report.
 */
#include "cli/platform/ProfileSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tolvane::cli {
namespace {

// Reads to the end, or one byte past `limit`.
bool ReadAll(int fd, size_t limit, std::string& text) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal that interrupts the read before any data came is no failure; the read is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(buffer, static_cast<size_t>(n));
    // Strictly greater, so a text of exactly `limit` bytes is read on to its end, and a longer
    // result tells the caller there was too much.
    if (text.size() > limit) return true;
  }
}

}  // namespace

std::optional<std::string> ReadStandardInputUpTo(size_t limit, std::string& error) {
  std::string text;
  if (!ReadAll(STDIN_FILENO, limit, text)) {
    error = std::string("cannot read standard input: ") + std::strerror(errno);
    return std::nullopt;
  }
  return text;
}

// Opened without waiting, so a FIFO at `path` is refused rather than waited on.
std::optional<std::string> ReadRegularFileUpTo(const std::string& path, size_t limit,
                                               std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  std::string text;
  // Asks about the open descriptor, not the path, so the file checked is the file read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    error = path + " is not a regular file";
  } else if (!ReadAll(fd, limit, text)) {
    error = "cannot read " + path + ": " + std::strerror(errno);
  }
  ::close(fd);
  // `error` alone decides the outcome here, so it must be empty on entry.
  if (!error.empty()) return std::nullopt;
  return text;
}

}  // namespace tolvane::cli
