#include "cli/platform/OutputFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/platform/TemporaryNames.h"

namespace tolvane::cli {
namespace {

constexpr mode_t kOwnerOnly = 0600;
constexpr mode_t kReadableByAll = 0644;
// O_EXCL refuses any name that exists, a dangling link included; O_NOFOLLOW says so twice.
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
const TemporaryNames kTemporaryNames("/");

std::string Failure(const std::string& path, int error) {
  return "cannot write " + path + ": " + std::strerror(error);
}

const char* WhatIs(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// ".profile.json.tolvane-4711.tmp" beside "profile.json", for process 4711.
std::string TemporaryName(const std::string& path, pid_t pid) {
  return DirectoryOf(path) + "/" + kTemporaryNames.Leaf(path, static_cast<unsigned long>(pid));
}

bool Alive(pid_t pid) {
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Temporary files beside `path` that a killed run left: regular files of this user whose
// process is gone.
void RemoveLeftTemporaries(const std::string& path) {
  const int dirFd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* listing = ::fdopendir(dirFd);
  if (listing == nullptr) {
    ::close(dirFd);
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const auto owner = static_cast<pid_t>(kTemporaryNames.Owner(entry->d_name, path));
    if (owner <= 0 || Alive(owner)) continue;
    struct stat st {};
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == ::geteuid()) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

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

// A descriptor of its own on standard output or error when `path` leads to the very file
// one of them is; -1 otherwise.
int SharedStandardStream(const std::string& path) {
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) return -1;
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat open {};
    if (::fstat(stream, &open) == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino) {
      return ::fcntl(stream, F_DUPFD_CLOEXEC, 0);
    }
  }
  return -1;
}

std::string ProcFdPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

struct OutputFile::State {
  std::string path;
  FileSecrecy secrecy = FileSecrecy::Plain;
  int fd = -1;
  bool unnamed = false;   // made without a name, linked into place when complete
  std::string temporary;  // a name of our own it has, removed unless moved into place
  int error = 0;          // of the first write that failed

  ~State() {
    if (fd >= 0) ::close(fd);
    if (!temporary.empty()) ::unlink(temporary.c_str());
  }

  // Standard output or error named by a path (/dev/stderr, a link to it) is written through
  // the program's own descriptor: opened anew, a file there would be emptied, and written from
  // its start over what the program writes there itself.
  bool OpenPlain() {
    fd = SharedStandardStream(path);
    if (fd < 0) {
      fd =
          ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, kReadableByAll);
    }
    return fd >= 0;
  }

  // A file of the owner alone, without a name where the system makes one (and /proc can name
  // it later), otherwise under a temporary name beside the path.
  bool OpenPrivate() {
    RemoveLeftTemporaries(path);
    if (::access("/proc/self/fd", F_OK) == 0) {
      fd = ::open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kOwnerOnly);
      unnamed = fd >= 0;
      if (unnamed) return true;
    }
    const std::string name = TemporaryName(path, ::getpid());
    fd = ::open(name.c_str(), kNewFileFlags, kOwnerOnly);
    if (fd >= 0) temporary = name;
    return fd >= 0;
  }

  // The complete private file at `path`: linked there when nothing is there, else given a
  // name of its own and moved over the regular file there.
  bool Place() {
    if (unnamed) {
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT &&
          ::linkat(AT_FDCWD, ProcFdPath(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) ==
              0) {
        return true;
      }
      const std::string name = TemporaryName(path, ::getpid());
      if (::linkat(AT_FDCWD, ProcFdPath(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) !=
          0) {
        return false;
      }
      temporary = name;
    }
    if (!RefusedOutputPath(path, FileSecrecy::MayHoldCode).empty()) {
      errno = EEXIST;  // something else was put at the path meanwhile
      return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) return false;
    temporary.clear();
    return true;
  }
};

std::string RefusedOutputPath(const std::string& path, FileSecrecy secrecy) {
  struct stat st {};
  if (secrecy == FileSecrecy::Plain) {
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return path + " is a directory";
    return {};
  }
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  return path + " is " + WhatIs(st.st_mode) +
         ", not a regular file: a file that may hold the encryption code is only written as a "
         "regular file of its own";
}

OutputFile::OutputFile() = default;
OutputFile::~OutputFile() = default;

bool OutputFile::Open(const std::string& path, FileSecrecy secrecy, std::string& error) {
  state_.reset();
  error = RefusedOutputPath(path, secrecy);
  if (!error.empty()) return false;
  auto state = std::make_unique<State>();
  state->path = path;
  state->secrecy = secrecy;
  const bool opened = secrecy == FileSecrecy::Plain ? state->OpenPlain() : state->OpenPrivate();
  if (!opened) {
    error = Failure(path, errno);
    return false;
  }
  state_ = std::move(state);
  return true;
}

bool OutputFile::isOpen() const {
  return state_ != nullptr;
}

bool OutputFile::Write(std::string_view text) {
  if (!state_ || state_->error != 0) return false;
  if (WriteAll(state_->fd, text)) return true;
  state_->error = errno;
  return false;
}

bool OutputFile::Close(std::string& error) {
  if (!state_) return true;
  State& state = *state_;
  int failure = state.error;
  // A device or a pipe takes no fsync; a file that may hold the code must be whole on the
  // disk before its name appears.
  if (failure == 0 && state.secrecy == FileSecrecy::MayHoldCode && ::fsync(state.fd) != 0) {
    failure = errno;
  }
  if (failure == 0 && state.secrecy == FileSecrecy::MayHoldCode && !state.Place()) failure = errno;
  if (::close(state.fd) != 0 && failure == 0) failure = errno;
  state.fd = -1;
  const std::string path = state.path;
  state_.reset();
  if (failure == 0) return true;
  error = Failure(path, failure);
  return false;
}

bool WriteWholeFile(const std::string& path, std::string_view text, FileSecrecy secrecy,
                    std::string& error) {
  OutputFile file;
  if (!file.Open(path, secrecy, error)) return false;
  file.Write(text);
  return file.Close(error);
}

}  // namespace tolvane::cli
