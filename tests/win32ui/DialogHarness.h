#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "WaitUntil.h"
#include "model/LinkContext.h"

namespace tolvane::win32::test {

// A warning box the dialog showed, as the test read it before answering.
struct SeenBox {
  std::string text;
  std::string caption;
};

using tolvane::testing::WaitUntil;

// The real main dialog, run modally on a UI thread of its own as the program runs it, and
// driven from the test's thread with the messages a user's actions produce.
class DialogHarness {
 public:
  DialogHarness();
  ~DialogHarness();  // ends the dialog if it still runs
  DialogHarness(const DialogHarness&) = delete;
  DialogHarness& operator=(const DialogHarness&) = delete;

  HWND dialog() const { return dialog_; }
  HWND Control(int id) const { return GetDlgItem(dialog_, id); }
  LinkContext& context() { return ctx_; }

  // BM_CLICK, sent: returns once the click's handler has run.
  void Click(int id);
  // BM_CLICK, posted: for a click whose handler opens a box, which the test then answers.
  void ClickRaisingBox(int id);
  // CB_SETCURSEL and the selection-change notification the control would send.
  void Select(int id, int index);
  int Selection(int id);
  std::vector<std::string> Items(int id);
  std::string Text(int id);
  bool Enabled(int id);
  bool Checked(int id);
  // WM_SETTEXT, as the text a user typed into an edit.
  void Type(int id, std::string_view text);
  // Runs `work` on the dialog's UI thread, as the dialog runs a worker's control operation.
  void OnUiThread(const std::function<void()>& work);
  // The log refreshes the UI thread has taken from its queue so far.
  int refreshesTaken() const;
  // Selects "com <number>" in the port list; false when the list has no such item.
  bool SelectPort(int number);

  // Waits for a box owned by the dialog, reads it and presses its OK button.
  SeenBox AnswerWarning(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // True when a box owned by the dialog is showing.
  bool BoxShowing() const;
  HWND FindBox() const;

  // Posts `message` to the dialog and waits for the modal loop to return; false on time-out.
  bool EndWith(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool WaitEnded(std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool ended() const;
  INT_PTR result() const { return result_; }

 private:
  LinkContext ctx_;
  std::thread ui_;
  DWORD uiThreadId_ = 0;
  HWND dialog_ = nullptr;
  HANDLE finished_;
  INT_PTR result_ = 0;
};

}  // namespace tolvane::win32::test
