#pragma once

#include <QEvent>
#include <memory>
#include <string>
#include <string_view>

#include "dialog/DialogHost.h"
#include "protocol/DialogOps.h"
#include "serial/SerialPort.h"
#include "ui/TemplateDialog.h"
#include "ui/UiDispatcher.h"
#include "ui/WarningBoxes.h"
#include "ui/WidgetOps.h"

namespace tolvane {

class DialogCore;
class LogWindow;
class ParamRequests;
class PortPanel;
struct LinkContext;

// The refresh the worker and the handlers request after appending to the log.
inline constexpr QEvent::Type kLogRefreshEvent = static_cast<QEvent::Type>(QEvent::User + 500);

// The main dialog, made from template 102. Constructing it initialises it: the port list is
// filled, the parameter area is off and the worker runs. Closing it (Enter, Esc, the close
// box) stops and joins the worker.
//
// What the dialog decides lives in DialogCore; this class builds the widgets, carries out
// the control operations and the log window's part (DialogHost) and hands clicks over.
// The engine operates on the dialog through DialogOps. A call from another thread is carried
// out on the UI thread while the caller waits; once the dialog closes, such calls return at
// once with a neutral result and touch nothing.
class CAssistantDlg : public TemplateDialog, public DialogOps, private DialogHost {
 public:
  explicit CAssistantDlg(LinkContext& ctx, PortLocations where = PortLocations::Default(),
                         QWidget* parent = nullptr);
  ~CAssistantDlg() override;
  CAssistantDlg(const CAssistantDlg&) = delete;
  CAssistantDlg& operator=(const CAssistantDlg&) = delete;

  // DialogOps
  void EnableWindow(int id, bool enable) override;
  void SetCheck(int id, bool checked) override;
  bool GetCheck(int id) override;
  int GetCurSel(int id) override;
  void SetCurSel(int id, int index) override;
  int SelectString(int id, std::string_view text) override;
  void ResetContent(int id) override;
  void InsertString(int id, int index, std::string_view text) override;
  void SetWindowText(int id, std::string_view text) override;
  std::string GetWindowText(int id) override;
  void Warn(std::string_view text, std::string_view caption) override;

  // The one function every warning box goes through.
  void ShowWarning(std::string_view text, std::string_view caption);

  void EnableParamControls(bool on);
  void PushBindings();
  void PullBindings();

  // Handlers, also reachable while their buttons are disabled (as a message would be).
  PortPanel& portPanel();
  ParamRequests& requests();
  void OnClearWindow();
  void OnLogRefresh();
  // Enter outside the log window: pull, then end the dialog.
  void OnOK();
  void OnSysCommand(int command);

  LinkContext& context() { return ctx_; }

  void done(int result) override;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void InitDialog();
  void ConnectHandlers();
  void Shutdown();

  // DialogHost
  void ReplaceLogWindowText(std::string_view log) override;
  void AppendToLogWindow(std::string_view text, bool afterCarriageReturn) override;
  std::string LogWindowText() override;
  bool LogWindowEdited() override;
  void AcceptLogWindowEdits() override;
  void ScrollLogWindowToEnd() override;
  void FocusLogWindow() override;
  void PostLogRefresh() override;
  void DescribePortItem(int index, const PortInfo& port) override;

  LinkContext& ctx_;
  PortLocations where_;
  UiDispatcher dispatcher_;
  WarningBoxes warnings_;
  WidgetOps widgets_;
  std::unique_ptr<LogWindow> logWindow_;
  std::unique_ptr<DialogCore> core_;
  bool systemMenuDone_ = false;
  bool shutDown_ = false;
};

}  // namespace tolvane
