/*
 * Hands each control operation to the dialog's thread. A public method wraps the matching call on
 * direct_ in a lambda, Send passes its address in WM_CONTROL_OP, and Run executes it on the
 * receiving side. Arguments and results can be captured by reference because the caller waits.
 */
#include "win32ui/Win32Ops.h"

#include "win32ui/DialogMessages.h"

namespace tolvane::win32 {

Win32Ops::Win32Ops(HWND dialog, DialogOps& direct) : dialog_(dialog), direct_(direct) {}

// The work lives on the caller's stack, which stays put until SendMessage returns.
void Win32Ops::Send(const std::function<void()>& work) {
  if (closed_) return;
  SendMessageW(dialog_, WM_CONTROL_OP, 0, reinterpret_cast<LPARAM>(&work));
}

void Win32Ops::Run(LPARAM work) {
  (*reinterpret_cast<const std::function<void()>*>(work))();
}

void Win32Ops::EnableWindow(int id, bool enable) {
  Send([&] { direct_.EnableWindow(id, enable); });
}

void Win32Ops::SetCheck(int id, bool checked) {
  Send([&] { direct_.SetCheck(id, checked); });
}

bool Win32Ops::GetCheck(int id) {
  bool checked = false;
  // The result is written before SendMessageW returns, so it can be read without a lock; false
  // remains if nothing was sent.
  Send([&] { checked = direct_.GetCheck(id); });
  return checked;
}

int Win32Ops::GetCurSel(int id) {
  int index = -1;
  Send([&] { index = direct_.GetCurSel(id); });
  return index;
}

void Win32Ops::SetCurSel(int id, int index) {
  Send([&] { direct_.SetCurSel(id, index); });
}

int Win32Ops::SelectString(int id, std::string_view text) {
  int index = -1;
  Send([&] { index = direct_.SelectString(id, text); });
  return index;
}

void Win32Ops::ResetContent(int id) {
  Send([&] { direct_.ResetContent(id); });
}

void Win32Ops::InsertString(int id, int index, std::string_view text) {
  // The temporary std::function lives until Send returns, so the captured string view stays valid
  // throughout.
  Send([&] { direct_.InsertString(id, index, text); });
}

void Win32Ops::SetWindowText(int id, std::string_view text) {
  Send([&] { direct_.SetWindowText(id, text); });
}

std::string Win32Ops::GetWindowText(int id) {
  std::string text;
  Send([&] { text = direct_.GetWindowText(id); });
  return text;
}

void Win32Ops::Warn(std::string_view text, std::string_view caption) {
  Send([&] { direct_.Warn(text, caption); });
}

}  // namespace tolvane::win32
