#pragma once

#include "win32ui/Win32Api.h"

namespace tolvane::win32 {

// The About box, made from template 100; OK, Esc or the close box end it.
class CAboutDlg {
 public:
  explicit CAboutDlg(HINSTANCE instance) : instance_(instance) {}
  INT_PTR DoModal(HWND owner);

 private:
  HINSTANCE instance_;
};

}  // namespace tolvane::win32
