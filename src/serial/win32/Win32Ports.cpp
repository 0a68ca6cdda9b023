// Finding, opening and configuring COM ports with the Win32 communications functions.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "serial/SerialPort.h"
#include "serial/win32/ComOpen.h"
#include "serial/win32/ComOpenError.h"
#include "serial/win32/Win32SerialPort.h"

namespace tolvane {

namespace {

using win32::ComOpenName;
using win32::ComProbeName;
using win32::OpenComExclusive;

constexpr DWORD kQueueBytes = 10000;

// Reads return at once with whatever is buffered; writes give up after the write time-out.
void SetTimeouts(HANDLE handle) {
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = 0;
  timeouts.ReadTotalTimeoutConstant = 0;
  timeouts.WriteTotalTimeoutMultiplier = 0;
  timeouts.WriteTotalTimeoutConstant = kWriteTimeoutMs;
  SetCommTimeouts(handle, &timeouts);
}

// Rate, 8 data bits, DTR and RTS off; parity, stop bits and the rest stay as the port has
// them. The time-outs and the state read are best effort: only applying the state and
// sizing the queues decide whether the port is usable. The DCB starts zeroed so that a
// failed read leaves no stack garbage in it.
bool Configure(HANDLE handle, int baud) {
  SetTimeouts(handle);
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  GetCommState(handle, &dcb);
  dcb.DCBlength = sizeof dcb;
  dcb.BaudRate = static_cast<DWORD>(baud);
  dcb.ByteSize = 8;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fRtsControl = RTS_CONTROL_DISABLE;
  if (!SetCommState(handle, &dcb)) return false;
  return SetupComm(handle, kQueueBytes, kQueueBytes) != FALSE;
}

OpenProblem ProblemOf(win32::ComOpenResult result) {
  switch (result) {
    case win32::ComOpenResult::Opens:
      return OpenProblem::None;
    case win32::ComOpenResult::InUse:
      return OpenProblem::InUse;
    case win32::ComOpenResult::Absent:
      return OpenProblem::NoDevice;
    case win32::ComOpenResult::AccessDenied:
      return OpenProblem::NoPermission;
    case win32::ComOpenResult::Fails:
      break;
  }
  return OpenProblem::Other;
}

}  // namespace

// COM numbers name Windows devices directly; there is nothing to look up.
PortLocations PortLocations::Default() {
  PortLocations where;
  where.deviceRoot.clear();
  where.portDirectory.clear();
  where.sysfsRoot.clear();
  where.lockDirectories.clear();
  return where;
}

std::string DevicePathFor(const PortLocations&, int number) {
  if (number < 1 || number > kMaxComNumber) return {};
  return ComOpenName(number);
}

std::vector<PortInfo> EnumeratePorts(const PortLocations&, EnumerateStats* stats) {
  std::vector<PortInfo> found;
  int attempts = 0;
  for (int number = 1; number <= kMaxComNumber; ++number) {
    ++attempts;
    const HANDLE handle = OpenComExclusive(ComProbeName(number));
    if (handle == INVALID_HANDLE_VALUE) continue;
    CloseHandle(handle);
    PortInfo info;
    info.number = number;
    info.devicePath = ComOpenName(number);
    found.push_back(std::move(info));
  }
  if (stats) stats->openAttempts = attempts;
  return found;
}

OpenResult OpenPortExplained(const PortLocations&, int number, int baud,
                             std::unique_ptr<SerialPort>& port) {
  const std::string name = ComOpenName(number);
  OpenResult result{.device = "COM" + std::to_string(number)};
  const HANDLE handle = OpenComExclusive(name);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    result.systemError = static_cast<int>(error);
    result.problem = ProblemOf(win32::ClassifyFailedOpen(name, error));
    return result;
  }
  if (!Configure(handle, baud)) {
    CloseHandle(handle);
    result.status = OpenStatus::ConfigFailed;
    result.problem = OpenProblem::RateRefused;
    return result;
  }
  // Bytes the line buffered before this open (a module's answer to the "ATE" sent when the
  // port was last closed, say) would be read as the answer to the next request.
  PurgeComm(handle, PURGE_RXCLEAR);
  port = std::make_unique<Win32SerialPort>(handle);
  result.status = OpenStatus::Opened;
  result.problem = OpenProblem::None;
  return result;
}

OpenStatus OpenPort(const PortLocations& where, int number, int baud,
                    std::unique_ptr<SerialPort>& port) {
  return OpenPortExplained(where, number, baud, port).status;
}

}  // namespace tolvane
