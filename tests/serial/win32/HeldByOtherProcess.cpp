#include "HeldByOtherProcess.h"

#include <string>

namespace tolvane::test {

namespace {

constexpr DWORD kEndPatienceMs = 10000;

}  // namespace

HeldByOtherProcess::HeldByOtherProcess(int number) {
  SECURITY_ATTRIBUTES inherit{};
  inherit.nLength = sizeof inherit;
  inherit.bInheritHandle = TRUE;
  HANDLE childInput = nullptr;
  if (!CreatePipe(&childInput, &input_, &inherit, 0)) return;
  SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childInput;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::wstring command = L"cmd.exe /c more > \\\\.\\COM" + std::to_wstring(number);
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process_)) {
    process_ = {};
  }
  CloseHandle(childInput);
}

HeldByOtherProcess::~HeldByOtherProcess() {
  if (input_ != nullptr) CloseHandle(input_);
  if (!started()) return;
  if (WaitForSingleObject(process_.hProcess, kEndPatienceMs) != WAIT_OBJECT_0) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, kEndPatienceMs);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

}  // namespace tolvane::test
