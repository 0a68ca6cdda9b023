#pragma once

#include <windows.h>

#include <string>

namespace tolvane::test {

// A COM port held open by another program: serial_win32_com_holder, started from beside this
// test program, holds it to itself until this object ends.
class HeldByOtherProcess {
 public:
  explicit HeldByOtherProcess(int number);
  ~HeldByOtherProcess();
  HeldByOtherProcess(const HeldByOtherProcess&) = delete;
  HeldByOtherProcess& operator=(const HeldByOtherProcess&) = delete;

  // What the other program answered once it had tried: "held", or "failed <error>"; empty
  // when it did not start or said nothing.
  const std::string& answer() const { return answer_; }

 private:
  PROCESS_INFORMATION process_{};
  HANDLE input_ = nullptr;  // the other program's input; closing it lets it end
  std::string answer_;
};

}  // namespace tolvane::test
