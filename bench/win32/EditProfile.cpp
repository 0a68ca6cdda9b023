/*
 * Times the messages of one window with a pair of hooks on its UI thread. Before pushes a start
 * time and After pops the latest one, so messages sent inside others pair up like brackets, and
 * the elapsed time is added up by message number until Take. Hook procedures get no pointer to an
 * object, so they reach the profile through `active`, set before the hooks go in and cleared once
 * they are out.
 */
#include "EditProfile.h"

#include <cstdio>

namespace tolvane::bench::win32 {
namespace {

EditProfile* active = nullptr;

struct Named {
  UINT message;
  const char* name;
};

constexpr Named kNames[] = {
    {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_GETTEXT, "WM_GETTEXT"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {EM_SETSEL, "EM_SETSEL"},
    {EM_REPLACESEL, "EM_REPLACESEL"},
    {EM_SETMODIFY, "EM_SETMODIFY"},
    {EM_GETMODIFY, "EM_GETMODIFY"},
    {EM_GETLINECOUNT, "EM_GETLINECOUNT"},
    {EM_LINESCROLL, "EM_LINESCROLL"},
    {EM_SCROLLCARET, "EM_SCROLLCARET"},
    {WM_VSCROLL, "WM_VSCROLL"},
    {WM_HSCROLL, "WM_HSCROLL"},
    {WM_PAINT, "WM_PAINT"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_NCPAINT, "WM_NCPAINT"},
    {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"},
};

}  // namespace

EditProfile::EditProfile(HWND dialog, int windowId) : window_(GetDlgItem(dialog, windowId)) {
  active = this;
  // Hook procedures of this program may watch another of its threads without a module.
  const DWORD uiThread = GetWindowThreadProcessId(dialog, nullptr);
  before_ = SetWindowsHookExW(WH_CALLWNDPROC, Before, nullptr, uiThread);
  after_ = SetWindowsHookExW(WH_CALLWNDPROCRET, After, nullptr, uiThread);
}

EditProfile::~EditProfile() {
  // Either hook may have failed to install; its handle is then null.
  if (before_ != nullptr) UnhookWindowsHookEx(before_);
  if (after_ != nullptr) UnhookWindowsHookEx(after_);
  active = nullptr;
}

std::map<UINT, double> EditProfile::Take() {
  std::map<UINT, double> taken;
  // The swap leaves ms_ empty, so the next sums start from zero.
  taken.swap(ms_);
  return taken;
}

const char* EditProfile::NameOf(UINT message) {
  for (const Named& n : kNames) {
    if (n.message == message) return n.name;
  }
  // The next unnamed message overwrites this buffer, so use or copy the result before calling
  // again.
  static char number[16];
  std::snprintf(number, sizeof number, "0x%04X", message);
  return number;
}

LRESULT CALLBACK EditProfile::Before(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && active != nullptr && sent->hwnd == active->window_) {
    active->started_.push_back(std::chrono::steady_clock::now());
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK EditProfile::After(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  // A message already under way when the hooks went in has no start time to pop.
  if (code == HC_ACTION && active != nullptr && sent->hwnd == active->window_ &&
      !active->started_.empty()) {
    const auto start = active->started_.back();
    active->started_.pop_back();
    // A message of 5 ms that sends another of 3 ms adds 5 and 3, so the sums can exceed the time
    // that passed.
    active->ms_[sent->message] +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace tolvane::bench::win32
