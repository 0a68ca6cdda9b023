/*
 * Starts the holder program with pipes as its input and output, and waits in the constructor for
 * its one-line answer, so the port's state is settled before the test goes on. The destructor
 * closes the input pipe, which ends the holder's read loop, then waits for it to exit.
 */
#include "HeldByOtherProcess.h"

namespace tolvane::test {

namespace {

constexpr DWORD kEndPatienceMs = 10000;

// The holder's path: beside this program.
std::wstring HolderPath() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, length);
  // Keeps the last separator; without one, npos + 1 is 0 and the whole path goes, leaving the bare
  // file name.
  path.erase(path.find_last_of(L"\\/") + 1);
  return path + L"serial_win32_com_holder.exe";
}

// One line of the other program's output, without its line end.
std::string ReadLine(HANDLE output) {
  std::string line;
  char c = 0;
  DWORD read = 0;
  while (ReadFile(output, &c, 1, &read, nullptr) && read == 1 && c != '\n') {
    if (c != '\r') line += c;
  }
  return line;
}

}  // namespace

HeldByOtherProcess::HeldByOtherProcess(int number) {
  SECURITY_ATTRIBUTES inherit{};
  inherit.nLength = sizeof inherit;
  inherit.bInheritHandle = TRUE;
  HANDLE childInput = nullptr;
  HANDLE childOutput = nullptr;
  HANDLE output = nullptr;
  if (!CreatePipe(&childInput, &input_, &inherit, 0)) return;
  if (!CreatePipe(&output, &childOutput, &inherit, 0)) {
    CloseHandle(childInput);
    return;
  }
  // The holder must not inherit these ends: with its own copy of the input's write end, closing
  // input_ would never end its input.
  SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childInput;
  startup.hStdOutput = childOutput;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  const std::wstring path = HolderPath();
  std::wstring command = L"\"" + path + L"\" " + std::to_wstring(number);
  if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process_)) {
    process_ = {};
  }
  // With this program's copies closed, ReadLine sees the output end if the holder exits without
  // answering, instead of blocking.
  CloseHandle(childInput);
  CloseHandle(childOutput);
  if (process_.hProcess != nullptr) answer_ = ReadLine(output);
  CloseHandle(output);
}

HeldByOtherProcess::~HeldByOtherProcess() {
  // Must come before the wait, as the holder runs until its input ends.
  if (input_ != nullptr) CloseHandle(input_);
  if (process_.hProcess == nullptr) return;
  if (WaitForSingleObject(process_.hProcess, kEndPatienceMs) != WAIT_OBJECT_0) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, kEndPatienceMs);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

}  // namespace tolvane::test
