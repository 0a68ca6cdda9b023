/*
 * Runs the real dialog on a UI thread of its own and drives it from the test's thread with window
 * messages. A sent message returns only after the UI thread has handled it, so reads and plain
 * clicks need no wait; a posted one returns at once, and polling or the finished event then tells
 * when its effect is there. The constructor returns after waiting for the window, and the
 * destructor answers open boxes, ends the dialog and joins the thread.
 */
#include "DialogHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

#include "win32ui/CAssistantDlg.h"
#include "win32ui/DialogMessages.h"
#include "win32ui/WideText.h"

namespace tolvane::win32::test {
namespace {

using namespace std::chrono_literals;

std::string WindowText(HWND window) {
  // Holds at most 4095 characters and the terminator; longer text comes back cut.
  wchar_t buffer[4096] = {};
  const auto got = SendMessageW(window, WM_GETTEXT, std::size(buffer),
                                reinterpret_cast<LPARAM>(buffer));
  return BytesFromWide(std::wstring_view(buffer, static_cast<size_t>(got)));
}

// The main dialog: the UI thread's unowned dialog window.
HWND FindDialog(DWORD thread) {
  HWND found = nullptr;
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM out) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        // Message boxes share the dialog class #32770, so the missing owner is what tells the main
        // dialog from them.
        if (wcscmp(name, L"#32770") == 0 && GetWindow(window, GW_OWNER) == nullptr &&
            IsWindowVisible(window)) {
          *reinterpret_cast<HWND*>(out) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// WM_LOG_REFRESH taken by the UI thread; one dialog runs at a time.
std::atomic<int> takenRefreshes{0};

LRESULT CALLBACK CountRefreshes(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  // The hook also sees messages that are only peeked at; counting just the removed ones counts
  // each refresh once. The count rises before the message is dispatched.
  if (code == HC_ACTION && wParam == PM_REMOVE && message->message == WM_LOG_REFRESH) {
    ++takenRefreshes;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// Manual reset: once set, the event stays set, so ended() and WaitEnded() can both test it any
// number of times.
DialogHarness::DialogHarness() : finished_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  std::atomic<DWORD> threadId{0};
  ui_ = std::thread([this, &threadId] {
    threadId = GetCurrentThreadId();
    // The counter outlives each harness, so it is cleared before this dialog can receive a
    // refresh.
    takenRefreshes = 0;
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, CountRefreshes, nullptr, GetCurrentThreadId());
    CAssistantDlg dialog(ctx_, GetModuleHandleW(nullptr));
    result_ = dialog.DoModal();
    if (hook != nullptr) UnhookWindowsHookEx(hook);
    // Set after result_ is stored, so whoever has seen the event reads the final result.
    SetEvent(finished_);
  });
  WaitUntil([&] { return threadId != 0; });
  uiThreadId_ = threadId;
  WaitUntil([&] { return (dialog_ = FindDialog(uiThreadId_)) != nullptr; });
  EXPECT_NE(dialog_, nullptr) << "the dialog did not appear";
}

DialogHarness::~DialogHarness() {
  if (!ended() && dialog_ != nullptr) {
    // Boxes first: their answers let a waiting worker go, then the dialog ends.
    while (HWND box = FindBox()) {
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      // Waits for this box to go before looking again, so that one box is not answered twice.
      WaitUntil([&] { return FindBox() != box; }, 2s);
    }
    EndWith(WM_COMMAND, IDCANCEL);
  }
  // The thread's lambda uses finished_, so the join must come before the handle is closed.
  if (ui_.joinable()) ui_.join();
  CloseHandle(finished_);
}

void DialogHarness::Click(int id) {
  SendMessageW(Control(id), BM_CLICK, 0, 0);
}

void DialogHarness::ClickRaisingBox(int id) {
  // A sent click would block here until the box closed, and this thread is the one that has to
  // answer it.
  PostMessageW(Control(id), BM_CLICK, 0, 0);
}

void DialogHarness::Select(int id, int index) {
  SendMessageW(Control(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // CB_SETCURSEL raises no CBN_SELCHANGE itself; without this message the dialog would not learn
  // of the choice.
  SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(Control(id)));
}

int DialogHarness::Selection(int id) {
  // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected.
  return static_cast<int>(SendMessageW(Control(id), CB_GETCURSEL, 0, 0));
}

std::vector<std::string> DialogHarness::Items(int id) {
  std::vector<std::string> items;
  const auto count = SendMessageW(Control(id), CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // CB_GETLBTEXT is told no buffer size, so an item must stay below 256 characters.
    wchar_t buffer[256] = {};
    SendMessageW(Control(id), CB_GETLBTEXT, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(buffer));
    items.push_back(BytesFromWide(buffer));
  }
  return items;
}

std::string DialogHarness::Text(int id) {
  return WindowText(Control(id));
}

bool DialogHarness::Enabled(int id) {
  return IsWindowEnabled(Control(id)) != FALSE;
}

bool DialogHarness::Checked(int id) {
  return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void DialogHarness::Type(int id, std::string_view text) {
  const std::wstring wide = WideFromBytes(text);
  SendMessageW(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

void DialogHarness::OnUiThread(const std::function<void()>& work) {
  // Only the address of `work` travels; sending keeps the caller's function alive until it has
  // run.
  SendMessageW(dialog_, WM_CONTROL_OP, 0, reinterpret_cast<LPARAM>(&work));
}

int DialogHarness::refreshesTaken() const {
  return takenRefreshes;
}

bool DialogHarness::SelectPort(int number) {
  const std::string wanted = "com " + std::to_string(number);
  const std::vector<std::string> items = Items(1002);
  for (size_t i = 0; i < items.size(); ++i) {
    // The whole text must match: 1 finds "com 1" but not "com 12".
    if (items[i] == wanted) {
      Select(1002, static_cast<int>(i));
      return true;
    }
  }
  return false;
}

HWND DialogHarness::FindBox() const {
  struct Search {
    HWND owner;
    HWND box;
  } search{dialog_, nullptr};
  EnumThreadWindows(
      uiThreadId_,
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (GetWindow(window, GW_OWNER) == s->owner && IsWindowVisible(window)) {
          s->box = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.box;
}

bool DialogHarness::BoxShowing() const {
  return FindBox() != nullptr;
}

SeenBox DialogHarness::AnswerWarning(std::chrono::milliseconds limit) {
  HWND box = nullptr;
  // Each of the two waits has the full limit, so a call can take twice as long.
  if (!WaitUntil([&] { return (box = FindBox()) != nullptr; }, limit)) {
    ADD_FAILURE() << "no warning box appeared";
    return {};
  }
  // A message box's text is the static control numbered 0xFFFF.
  SeenBox seen{WindowText(GetDlgItem(box, 0xFFFF)), WindowText(box)};
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  // Once the window is gone, a following FindBox cannot return this same box.
  WaitUntil([&] { return !IsWindow(box); }, limit);
  return seen;
}

bool DialogHarness::EndWith(UINT message, WPARAM wParam, LPARAM lParam,
                            std::chrono::milliseconds limit) {
  // Posted, so that a busy UI thread cannot hold the caller beyond the limit.
  PostMessageW(dialog_, message, wParam, lParam);
  return WaitEnded(limit);
}

bool DialogHarness::WaitEnded(std::chrono::milliseconds limit) {
  return WaitForSingleObject(finished_, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
}

bool DialogHarness::ended() const {
  return WaitForSingleObject(finished_, 0) == WAIT_OBJECT_0;
}

}  // namespace tolvane::win32::test
