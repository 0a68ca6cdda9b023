#pragma once

#include <windows.h>

namespace tolvane::test {

// A COM port held open by another program: a command interpreter whose output goes to
// "\\.\COM<number>" while it waits for input that comes only when this object ends.
class HeldByOtherProcess {
 public:
  explicit HeldByOtherProcess(int number);
  ~HeldByOtherProcess();
  HeldByOtherProcess(const HeldByOtherProcess&) = delete;
  HeldByOtherProcess& operator=(const HeldByOtherProcess&) = delete;

  bool started() const { return process_.hProcess != nullptr; }

 private:
  PROCESS_INFORMATION process_{};
  HANDLE input_ = nullptr;  // the other program's input; closing it lets it end
};

}  // namespace tolvane::test
