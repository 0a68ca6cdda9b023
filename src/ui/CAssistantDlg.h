#pragma once

#include <QEvent>
#include <memory>
#include <string>
#include <string_view>

#include "dialog/DialogHost.h"
#include "serial/SerialPort.h"
#include "ui/QtOps.h"
#include "ui/TemplateDialog.h"
#include "ui/WarningBoxes.h"
#include "ui/WidgetOps.h"

namespace tolvane {

class DialogCore;
class LogWindow;
struct LinkContext;

// The refresh the worker and the handlers request after appending to the log.
inline constexpr QEvent::Type kLogRefreshEvent = static_cast<QEvent::Type>(QEvent::User + 500);

// The main dialog on Qt widgets, made from template 102. Constructing it initialises it: the
// port list is filled, the parameter area is off and the worker runs, operating the widgets
// through QtOps. Closing it (Enter, Esc, the close box) closes the warning boxes still open,
// releases and stops the worker, and joins it.
//
// What the dialog decides lives in DialogCore; this class builds the widgets, carries out the
// log window's part (DialogHost) and hands every click over.
class CAssistantDlg : public TemplateDialog, private DialogHost {
 public:
  explicit CAssistantDlg(LinkContext& ctx, PortLocations where = PortLocations::Default(),
                         QWidget* parent = nullptr);
  ~CAssistantDlg() override;
  CAssistantDlg(const CAssistantDlg&) = delete;
  CAssistantDlg& operator=(const CAssistantDlg&) = delete;

  // The control operations for any thread, as the worker has them.
  QtOps& ops() { return ops_; }
  // The handlers, also reachable while their buttons are disabled (as a message would be).
  DialogCore& core() { return *core_; }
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
  void ConnectClicks();
  // The one function every warning box goes through.
  void ShowWarning(std::string_view text, std::string_view caption);
  // Enter outside the log window: pull, then end the dialog.
  void OnOK();
  void OnSysCommand(int command);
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
  WarningBoxes warnings_;
  WidgetOps widgets_;
  QtOps ops_{widgets_};
  std::unique_ptr<LogWindow> logWindow_;
  std::unique_ptr<DialogCore> core_;
  bool systemMenuDone_ = false;
  bool shutDown_ = false;
};

}  // namespace tolvane
