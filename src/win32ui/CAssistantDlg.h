#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "dialog/DialogHost.h"
#include "win32ui/DlgTemplateEx.h"
#include "win32ui/Win32Api.h"

namespace tolvane {
class DialogCore;
struct LinkContext;
}  // namespace tolvane

namespace tolvane::win32 {

class ControlOps;
class Win32Ops;

// The main dialog on Win32 controls, made from template 102 and run modally. What it decides
// lives in DialogCore; this class builds the controls, carries out the control operations
// and the log window's part (DialogHost), and hands clicks over. Its initialisation fills
// the lists, lists the ports, switches the parameter area off and starts the worker, which
// operates the controls through Win32Ops. Ending it (Enter, Esc, the close
// box) closes the warning boxes still open, stops and joins the worker while answering its
// pending operations, and only then lets the windows go.
class CAssistantDlg : private DialogHost {
 public:
  CAssistantDlg(LinkContext& ctx, HINSTANCE instance);
  ~CAssistantDlg() override;
  CAssistantDlg(const CAssistantDlg&) = delete;
  CAssistantDlg& operator=(const CAssistantDlg&) = delete;

  // Runs the dialog; returns IDOK or IDCANCEL.
  INT_PTR DoModal();

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  BOOL OnInitDialog();
  void FillTemplateLists();
  void AddAboutEntry();
  void OnCommand(int id, int code);
  bool OnSysCommand(WPARAM command);
  bool OnPaint();
  // The one function every warning box goes through.
  void ShowWarning(std::string_view text, std::string_view caption);
  void ShowAbout();

  // DialogHost
  void ReplaceLogWindowText(std::string_view log) override;
  void AppendToLogWindow(std::string_view text, bool afterCarriageReturn) override;
  std::string LogWindowText() override;
  bool LogWindowEdited() override;
  void AcceptLogWindowEdits() override;
  void ScrollLogWindowToEnd() override;
  void FocusLogWindow() override;
  void PostLogRefresh() override;

  void RequestEnd(int result);
  void FinishEnd();
  void CloseModalBoxes();
  void StopWorker();

  LinkContext& ctx_;
  HINSTANCE instance_;
  DlgTemplateEx template_;
  HICON icon_;
  HWND window_ = nullptr;
  std::unique_ptr<ControlOps> controls_;
  std::unique_ptr<Win32Ops> ops_;
  std::unique_ptr<DialogCore> core_;
  int modalDepth_ = 0;  // warning and About boxes on the UI thread's stack
  bool ending_ = false;
  bool ended_ = false;
  int endResult_ = IDCANCEL;
};

}  // namespace tolvane::win32
