#include "cli/platform/OutputFile.h"

#include <windows.h>

#include <algorithm>

#include "cli/platform/TemporaryNames.h"
#include "cli/platform/win32/OwnerOnlySecurity.h"
#include "cli/platform/win32/SystemMessage.h"
#include "serial/win32/Utf16.h"

namespace tolvane::cli {
namespace {

using tolvane::win32::Utf16FromUtf8;
using tolvane::win32::Utf8FromUtf16;

const TemporaryNames kTemporaryNames("/\\");

std::string Failure(const std::string& path, DWORD code) {
  return "cannot write " + path + ": " + win32::SystemMessage(code);
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// ".profile.json.tolvane-4711.tmp" beside "profile.json", for process 4711.
std::string TemporaryName(const std::string& path, DWORD pid) {
  return DirectoryOf(path) + kTemporaryNames.Leaf(path, pid);
}

bool Alive(DWORD pid) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

// Temporary files beside `path` that a killed run left: plain files whose process is gone.
void RemoveLeftTemporaries(const std::string& path) {
  WIN32_FIND_DATAW found{};
  const std::wstring pattern =
      Utf16FromUtf8(DirectoryOf(path) + kTemporaryNames.Start(path) + "*");
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = Utf8FromUtf16(found.cFileName);
    const auto owner = static_cast<DWORD>(kTemporaryNames.Owner(name, path));
    const DWORD odd = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if (owner != 0 && (found.dwFileAttributes & odd) == 0 && !Alive(owner)) {
      DeleteFileW(Utf16FromUtf8(DirectoryOf(path) + name).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// What is at `path` when it is no plain file on a disk: a directory, a link, a device or a
// pipe; empty when it is one, or nothing is there.
std::string WhatIsThere(const std::string& path) {
  const std::wstring name = Utf16FromUtf8(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "a directory";
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return "a link";
  }
  // Devices (NUL, CON, COM1) and pipes open without being files on a disk.
  const HANDLE handle = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  const DWORD type = GetFileType(handle);
  CloseHandle(handle);
  if (type == FILE_TYPE_CHAR) return "a device";
  if (type == FILE_TYPE_PIPE) return "a pipe";
  return {};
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

struct OutputFile::State {
  std::string path;
  FileSecrecy secrecy = FileSecrecy::Plain;
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring temporary;  // removed unless moved into place
  DWORD error = 0;         // of the first write that failed

  ~State() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (!temporary.empty()) DeleteFileW(temporary.c_str());
  }

  // Others may read the file while it is written, as they may follow a trace on Linux.
  bool OpenPlain() {
    handle = CreateFileW(Utf16FromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle != INVALID_HANDLE_VALUE;
  }

  // A new file beside the path that lets in its owner alone; CREATE_NEW refuses any name
  // that exists, a link included, so nothing is followed.
  bool OpenPrivate() {
    RemoveLeftTemporaries(path);
    win32::OwnerOnlySecurity security;
    if (!security.Build()) return false;
    const std::wstring name = Utf16FromUtf8(TemporaryName(path, GetCurrentProcessId()));
    handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, security.attributes(), CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    temporary = name;
    return true;
  }

  // Moving onto a plain file at the path replaces it whole; the moved file keeps its own
  // descriptor.
  bool Place() {
    if (!RefusedOutputPath(path, FileSecrecy::MayHoldCode).empty()) {
      SetLastError(ERROR_ALREADY_EXISTS);  // something else was put at the path meanwhile
      return false;
    }
    if (!MoveFileExW(temporary.c_str(), Utf16FromUtf8(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return false;
    }
    temporary.clear();
    return true;
  }
};

std::string RefusedOutputPath(const std::string& path, FileSecrecy secrecy) {
  const std::string what = WhatIsThere(path);
  if (what.empty()) return {};
  if (secrecy == FileSecrecy::Plain) {
    return what == "a directory" ? path + " is a directory" : std::string();
  }
  return path + " is " + what +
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
    error = Failure(path, GetLastError());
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
  if (WriteAll(state_->handle, text)) return true;
  state_->error = GetLastError();
  return false;
}

bool OutputFile::Close(std::string& error) {
  if (!state_) return true;
  State& state = *state_;
  DWORD failure = state.error;
  const bool secret = state.secrecy == FileSecrecy::MayHoldCode;
  if (failure == 0 && secret && !FlushFileBuffers(state.handle)) failure = GetLastError();
  CloseHandle(state.handle);
  state.handle = INVALID_HANDLE_VALUE;
  if (failure == 0 && secret && !state.Place()) failure = GetLastError();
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
