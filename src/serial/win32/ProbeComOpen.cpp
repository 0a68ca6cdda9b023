#include "serial/win32/ComOpen.h"
#include "serial/win32/ComOpenError.h"
#include "serial/win32/KnownComPorts.h"

namespace tolvane::win32 {

namespace {

// An open asking for neither reading nor writing, shared with anyone: what the security
// check grants even a user who may not use the port.
bool OpensWithoutAccess(const std::string& name) {
  const HANDLE handle = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

}  // namespace

ComOpenResult ClassifyComOpenError(unsigned long error, bool opensWithoutAccess) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
      return ComOpenResult::InUse;
    case ERROR_ACCESS_DENIED:
      return opensWithoutAccess ? ComOpenResult::AccessDenied : ComOpenResult::InUse;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ComOpenResult::Absent;
    default:
      return ComOpenResult::Fails;
  }
}

ComProbe ProbeComOpen(int number) {
  ComProbe probe;
  if (number < 1) {
    probe.result = ComOpenResult::Absent;
    return probe;
  }
  const std::string name = ComProbeName(number);
  const HANDLE handle = OpenComExclusive(name);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    probe.result = ComOpenResult::Opens;
    return probe;
  }
  probe.error = GetLastError();
  probe.result = ClassifyFailedOpen(name, probe.error);
  return probe;
}

ComOpenResult ClassifyFailedOpen(const std::string& name, unsigned long error) {
  // Only a denial needs the second open to tell its two causes apart.
  const bool opensWithoutAccess = error == ERROR_ACCESS_DENIED && OpensWithoutAccess(name);
  return ClassifyComOpenError(error, opensWithoutAccess);
}

}  // namespace tolvane::win32
