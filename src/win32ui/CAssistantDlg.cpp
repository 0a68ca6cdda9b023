#include "win32ui/CAssistantDlg.h"

#include <thread>

#include "dialog/DialogCore.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "res/ResourceIds.h"
#include "res/Resources.h"
#include "win32ui/CAboutDlg.h"
#include "win32ui/ControlOps.h"
#include "win32ui/DialogMessages.h"
#include "win32ui/WideText.h"
#include "win32ui/Win32Ops.h"
#include "win32ui/WindowPlacement.h"

namespace tolvane::win32 {

CAssistantDlg::CAssistantDlg(LinkContext& ctx, HINSTANCE instance)
    : ctx_(ctx),
      instance_(instance),
      template_(MainDialogTemplate()),
      icon_(LoadIconW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

CAssistantDlg::~CAssistantDlg() = default;  // the core stops a worker still running

INT_PTR CAssistantDlg::DoModal() {
  return DialogBoxIndirectParamW(instance_, template_.get(), nullptr, DialogProc,
                                 reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CAssistantDlg::DialogProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<CAssistantDlg*>(lParam);
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    self->window_ = window;
    return self->OnInitDialog();
  }
  auto* self = reinterpret_cast<CAssistantDlg*>(GetWindowLongPtrW(window, DWLP_USER));
  return self == nullptr ? FALSE : self->OnMessage(message, wParam, lParam);
}

INT_PTR CAssistantDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTROL_OP:
      if (!ops_->closed()) Win32Ops::Run(lParam);
      return TRUE;
    case WM_LOG_REFRESH:
      if (!ending_) core_->OnLogRefresh();
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, 0);
      return TRUE;
    case WM_FINISH_END:
      FinishEnd();
      return TRUE;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_SYSCOMMAND:
      return OnSysCommand(wParam) ? TRUE : FALSE;
    case WM_PAINT:
      return OnPaint() ? TRUE : FALSE;
    case WM_QUERYDRAGICON:
      return reinterpret_cast<INT_PTR>(icon_);
    default:
      return FALSE;
  }
}

// Template lists, system menu, icons, the port row's closed state with the ports listed,
// the worker, and the place on the screen before the dialog is first shown.
BOOL CAssistantDlg::OnInitDialog() {
  controls_ = std::make_unique<ControlOps>(
      window_, [this](std::string_view text, std::string_view caption) {
        ShowWarning(text, caption);
      });
  ops_ = std::make_unique<Win32Ops>(window_, *controls_);
  DialogHost& host = *this;
  core_ = std::make_unique<DialogCore>(ctx_, *controls_, host);
  FillTemplateLists();
  // The log only grows by appending at its end, past the typing limit an edit starts with.
  SendDlgItemMessageW(window_, IDC_LOG, EM_SETLIMITTEXT, 0, 0);
  AddAboutEntry();
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  core_->Initialise();
  core_->StartWorker(*ops_);
  CentreOnWorkArea(window_);
  return TRUE;  // the first tab stop takes the focus
}

void CAssistantDlg::FillTemplateLists() {
  for (const ListInit& list : MainDialogTemplate().lists) {
    for (const std::string_view item : list.items) controls_->InsertString(list.id, -1, item);
  }
}

void CAssistantDlg::AddAboutEntry() {
  const std::string_view text = LoadResourceString(IDS_ABOUTBOX);
  HMENU menu = GetSystemMenu(window_, FALSE);
  if (menu == nullptr || text.empty()) return;
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, WideFromBytes(text).c_str());
}

void CAssistantDlg::OnCommand(int id, int code) {
  if (ending_) return;
  if (id == IDOK) {
    core_->OnOK();
    RequestEnd(IDOK);
    return;
  }
  if (id == IDCANCEL) {
    RequestEnd(IDCANCEL);
    return;
  }
  if (code == BN_CLICKED) core_->OnClick(id);
}

bool CAssistantDlg::OnSysCommand(WPARAM command) {
  if ((command & 0xFFF0) != IDM_ABOUTBOX) return false;
  ShowAbout();
  return true;
}

// Minimised, the dialog draws the application icon centred in its client area.
bool CAssistantDlg::OnPaint() {
  if (!IsIconic(window_)) return false;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  SendMessageW(window_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client;
  GetClientRect(window_, &client);
  const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc, x, y, icon_);
  EndPaint(window_, &paint);
  return true;
}

// The log window is a multi-line edit holding the log's bytes as they are ("\r\n" ends a
// line there too); its modified flag tells the user's changes from the program's.

void CAssistantDlg::ReplaceLogWindowText(std::string_view log) {
  controls_->SetWindowText(IDC_LOG, log);
  SendDlgItemMessageW(window_, IDC_LOG, EM_SETMODIFY, FALSE, 0);
}

void CAssistantDlg::AppendToLogWindow(std::string_view text, bool /*afterCarriageReturn*/) {
  HWND log = GetDlgItem(window_, IDC_LOG);
  const auto end = SendMessageW(log, WM_GETTEXTLENGTH, 0, 0);
  SendMessageW(log, EM_SETSEL, static_cast<WPARAM>(end), end);
  const std::wstring wide = WideFromBytes(text);
  SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
  SendMessageW(log, EM_SETMODIFY, FALSE, 0);
}

std::string CAssistantDlg::LogWindowText() {
  return controls_->GetWindowText(IDC_LOG);
}

bool CAssistantDlg::LogWindowEdited() {
  return SendDlgItemMessageW(window_, IDC_LOG, EM_GETMODIFY, 0, 0) != FALSE;
}

void CAssistantDlg::AcceptLogWindowEdits() {
  SendDlgItemMessageW(window_, IDC_LOG, EM_SETMODIFY, FALSE, 0);
}

void CAssistantDlg::ScrollLogWindowToEnd() {
  controls_->ScrollToEnd(IDC_LOG);
}

void CAssistantDlg::FocusLogWindow() {
  controls_->SetFocus(IDC_LOG);
}

void CAssistantDlg::PostLogRefresh() {
  PostMessageW(window_, WM_LOG_REFRESH, 0, 0);
}

void CAssistantDlg::ShowWarning(std::string_view text, std::string_view caption) {
  if (ending_) return;
  ++modalDepth_;
  MessageBoxW(window_, WideFromBytes(text).c_str(), WideFromBytes(caption).c_str(),
              MB_OK | MB_ICONWARNING);
  if (--modalDepth_ == 0 && ending_) PostMessageW(window_, WM_FINISH_END, 0, 0);
}

void CAssistantDlg::ShowAbout() {
  if (ending_) return;
  ++modalDepth_;
  CAboutDlg(instance_).DoModal(window_);
  if (--modalDepth_ == 0 && ending_) PostMessageW(window_, WM_FINISH_END, 0, 0);
}

// From here on the worker's operations do nothing. A box still open sits on this thread's
// stack, and so may a worker's operation that waits for it: both must unwind before the
// worker can be joined, so the end waits for the last box to go.
void CAssistantDlg::RequestEnd(int result) {
  ending_ = true;
  endResult_ = result;
  ops_->Close();
  if (modalDepth_ > 0) {
    CloseModalBoxes();
    return;
  }
  FinishEnd();
}

void CAssistantDlg::CloseModalBoxes() {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND box, LPARAM owner) -> BOOL {
        if (GetWindow(box, GW_OWNER) == reinterpret_cast<HWND>(owner)) EndDialog(box, IDOK);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(window_));
}

void CAssistantDlg::FinishEnd() {
  if (ended_ || modalDepth_ > 0) return;
  ended_ = true;
  StopWorker();
  EndDialog(window_, endResult_);
}

// The worker may be inside an operation sent to this thread just before the operations
// closed; this thread keeps answering sent messages until the join is done.
void CAssistantDlg::StopWorker() {
  HANDLE stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread stopper([this, stopped] {
    core_->StopWorker();
    SetEvent(stopped);
  });
  while (MsgWaitForMultipleObjects(1, &stopped, FALSE, INFINITE, QS_SENDMESSAGE) ==
         WAIT_OBJECT_0 + 1) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  stopper.join();
  CloseHandle(stopped);
}

}  // namespace tolvane::win32
