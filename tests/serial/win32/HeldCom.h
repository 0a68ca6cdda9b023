#pragma once

#include <windows.h>

namespace tolvane::test {

// A COM port held open the plain Win32 way, as another program would hold it.
class HeldCom {
 public:
  // Opens "\\.\COM<number>" for reading and writing with the given share mode.
  HeldCom(int number, DWORD shareMode);
  ~HeldCom();
  HeldCom(const HeldCom&) = delete;
  HeldCom& operator=(const HeldCom&) = delete;

  bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE handle() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace tolvane::test
