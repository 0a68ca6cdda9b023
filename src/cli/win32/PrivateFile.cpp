#include "cli/PrivateFile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <random>

#include "cli/win32/OwnerOnlySecurity.h"
#include "cli/win32/WideText.h"

namespace tolvane::cli {
namespace {

std::string Failure(const std::string& path, DWORD code) {
  return "cannot write " + path + ": " + win32::SystemMessage(code);
}

// A mode that gives others nothing asks for a file of the user's alone.
bool OwnerOnly(mode_t mode) {
  return (mode & 077) == 0;
}

// The attributes a new file of `mode` is made with: the owner-only descriptor, or none, so
// that the directory's inheritable entries apply. False when the user cannot be known.
bool SecurityFor(mode_t mode, win32::OwnerOnlySecurity& security, SECURITY_ATTRIBUTES*& use) {
  use = nullptr;
  if (!OwnerOnly(mode)) return true;
  if (!security.Build()) return false;
  use = security.attributes();
  return true;
}

// CREATE_NEW refuses any name that exists, a link included, so nothing is followed.
HANDLE CreateNew(const std::wstring& name, SECURITY_ATTRIBUTES* security, DWORD share) {
  return CreateFileW(name.c_str(), GENERIC_WRITE, share, security, CREATE_NEW,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A name beside `path` that is not there yet; the random part only avoids collisions, the
// exclusive create is what makes it safe.
HANDLE CreateTemporaryBeside(const std::string& path, SECURITY_ATTRIBUTES* security,
                             std::wstring& temporary) {
  const size_t slash = path.find_last_of("/\\");
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::random_device seed;
  std::mt19937 random(seed());
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary =
        win32::Widened(dir + "." + base + "." + std::to_string(random() % 1000000) + ".tmp");
    file = CreateNew(temporary, security, 0);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
  }
  return file;
}

bool WriteAll(HANDLE file, std::string_view text) {
  size_t written = 0;
  while (written < text.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - written, 1 << 20));
    DWORD n = 0;
    if (!WriteFile(file, text.data() + written, chunk, &n, nullptr) || n == 0) return false;
    written += n;
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view text, mode_t mode,
                         std::string& error) {
  win32::OwnerOnlySecurity security;
  SECURITY_ATTRIBUTES* attributes = nullptr;
  std::wstring temporary;
  const HANDLE file = SecurityFor(mode, security, attributes)
                          ? CreateTemporaryBeside(path, attributes, temporary)
                          : INVALID_HANDLE_VALUE;
  if (file == INVALID_HANDLE_VALUE) {
    error = Failure(path, GetLastError());
    return false;
  }
  bool ok = WriteAll(file, text) && FlushFileBuffers(file);
  DWORD why = GetLastError();
  CloseHandle(file);
  // Moving onto a link at `path` replaces the link itself, never the file it points to; the
  // moved file keeps its own descriptor.
  if (ok && !MoveFileExW(temporary.c_str(), win32::Widened(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    why = GetLastError();
  }
  if (!ok) {
    DeleteFileW(temporary.c_str());
    error = Failure(path, why);
  }
  return ok;
}

std::FILE* CreateFreshFile(const std::string& path, mode_t mode, std::string& error) {
  const std::wstring name = win32::Widened(path);
  // DeleteFile removes a link, not what it leads to.
  if (!DeleteFileW(name.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
    error = Failure(path, GetLastError());
    return nullptr;
  }
  win32::OwnerOnlySecurity security;
  SECURITY_ATTRIBUTES* attributes = nullptr;
  // Others may read a trace while it is written, as they would follow it on Linux. Anything
  // placed at the path since the delete makes this fail rather than be written.
  const HANDLE file = SecurityFor(mode, security, attributes)
                          ? CreateNew(name, attributes, FILE_SHARE_READ)
                          : INVALID_HANDLE_VALUE;
  if (file == INVALID_HANDLE_VALUE) {
    error = Failure(path, GetLastError());
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
  std::FILE* stream = fd < 0 ? nullptr : _fdopen(fd, "wb");
  if (stream == nullptr) {
    error = "cannot write " + path + ": no stream for the file";
    if (fd >= 0) {
      _close(fd);
    } else {
      CloseHandle(file);
    }
  }
  return stream;
}

}  // namespace tolvane::cli
