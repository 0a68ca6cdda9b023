/*
 * Opens the port by its device path; a refused open leaves INVALID_HANDLE_VALUE, so the destructor
 * closes only a real handle.
 */
#include "HeldCom.h"

#include <string>

namespace tolvane::test {

HeldCom::HeldCom(int number, DWORD shareMode) {
  const std::string name = "\\\\.\\COM" + std::to_string(number);
  handle_ = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, shareMode, nullptr,
                        OPEN_EXISTING, 0, nullptr);
}

HeldCom::~HeldCom() {
  if (isOpen()) CloseHandle(handle_);
}

}  // namespace tolvane::test
