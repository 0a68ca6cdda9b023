#include "ui/CAssistantDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <mutex>

#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "protocol/LinkWorker.h"
#include "res/ResourceIds.h"
#include "res/Resources.h"
#include "ui/Bindings.h"
#include "ui/CAboutDlg.h"
#include "ui/ParamControls.h"
#include "ui/ParamRequests.h"
#include "ui/PortPanel.h"
#include "ui/SystemMenu.h"

namespace tolvane {
namespace {

QString AboutEntryText() {
  const std::string_view text = LoadResourceString(IDS_ABOUTBOX);
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsEnterKey(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace

CAssistantDlg::CAssistantDlg(LinkContext& ctx, PortLocations where, QWidget* parent)
    : TemplateDialog(MainDialogTemplate(), parent),
      ctx_(ctx),
      where_(std::move(where)),
      warnings_(*this),
      widgets_(controls(), [this](std::string_view text, std::string_view caption) {
        ShowWarning(text, caption);
      }) {
  InitDialog();
}

CAssistantDlg::~CAssistantDlg() {
  Shutdown();
}

void CAssistantDlg::InitDialog() {
  bindings_ = std::make_unique<Bindings>(ctx_, *ControlAs<QPlainTextEdit>(IDC_LOG),
                                         *ControlAs<QLineEdit>(IDC_CODE), *this);
  bindings_->Push();
  portPanel_ =
      std::make_unique<PortPanel>(ctx_, *this, *ControlAs<QComboBox>(IDC_COM_PORT), where_);
  requests_ = std::make_unique<ParamRequests>(ctx_, *this, *bindings_);
  ConnectHandlers();
  portPanel_->Initialise();
  StartWorker();
}

void CAssistantDlg::StartWorker() {
  ctx_.SetRefreshPoster(
      [this] { QCoreApplication::postEvent(this, new QEvent(kLogRefreshEvent)); });
  worker_ = std::make_unique<LinkWorker>(ctx_, *this);
  worker_->Start();
}

void CAssistantDlg::ConnectButton(int id, void (ParamRequests::*handler)()) {
  if (auto* button = ControlAs<QAbstractButton>(id)) {
    QObject::connect(button, &QAbstractButton::clicked, this,
                     [this, handler] { ((*requests_).*handler)(); });
  }
}

void CAssistantDlg::ConnectHandlers() {
  const auto connectTo = [this](int id, auto handler) {
    QObject::connect(ControlAs<QAbstractButton>(id), &QAbstractButton::clicked, this, handler);
  };
  connectTo(IDC_OPEN, [this] { portPanel_->Open(); });
  connectTo(IDC_CLOSE, [this] { portPanel_->Close(); });
  connectTo(IDC_REFRESH, [this] { portPanel_->Refresh(); });
  connectTo(IDC_CLEAR, [this] { OnClearWindow(); });

  ConnectButton(IDC_READ, &ParamRequests::OnRead);
  ConnectButton(IDC_SET_POWER, &ParamRequests::OnSetPower);
  ConnectButton(IDC_GET_POWER, &ParamRequests::OnGetPower);
  ConnectButton(IDC_SET_BAND, &ParamRequests::OnSetBand);
  ConnectButton(IDC_GET_BAND, &ParamRequests::OnGetBand);
  ConnectButton(IDC_SET_UART_BAUD, &ParamRequests::OnSetUartBaud);
  ConnectButton(IDC_GET_UART_BAUD, &ParamRequests::OnGetUartBaud);
  ConnectButton(IDC_SET_CODE, &ParamRequests::OnSetCode);
  ConnectButton(IDC_GET_CODE, &ParamRequests::OnGetCode);
  ConnectButton(IDC_SET_BANDWIDTH, &ParamRequests::OnSetBandwidth);
  ConnectButton(IDC_GET_BANDWIDTH, &ParamRequests::OnGetBandwidth);
  ConnectButton(IDC_SET_HOPPING, &ParamRequests::OnSetHopping);
  ConnectButton(IDC_GET_HOPPING, &ParamRequests::OnGetHopping);
  ConnectButton(IDC_SET_MODE, &ParamRequests::OnSetMode);
  ConnectButton(IDC_GET_MODE, &ParamRequests::OnGetMode);
  ConnectButton(IDC_ENC_DISABLE, &ParamRequests::OnEncryptionDisable);
  ConnectButton(IDC_ENC_ENABLE, &ParamRequests::OnEncryptionEnable);
  ConnectButton(IDC_HOPPING, &ParamRequests::OnHopping);
  ConnectButton(IDC_FIXED, &ParamRequests::OnFixed);
  ConnectButton(IDC_P2P, &ParamRequests::OnPointToPoint);
  ConnectButton(IDC_REPEATER, &ParamRequests::OnRepeater);
}

// Control operations: carried out on the UI thread; after closing, dropped.

void CAssistantDlg::EnableWindow(int id, bool enable) {
  dispatcher_.Call([this, id, enable] { widgets_.EnableWindow(id, enable); });
}

void CAssistantDlg::SetCheck(int id, bool checked) {
  dispatcher_.Call([this, id, checked] { widgets_.SetCheck(id, checked); });
}

bool CAssistantDlg::GetCheck(int id) {
  return dispatcher_.Call([this, id] { return widgets_.GetCheck(id); }, false);
}

int CAssistantDlg::GetCurSel(int id) {
  return dispatcher_.Call([this, id] { return widgets_.GetCurSel(id); }, -1);
}

void CAssistantDlg::SetCurSel(int id, int index) {
  dispatcher_.Call([this, id, index] { widgets_.SetCurSel(id, index); });
}

int CAssistantDlg::SelectString(int id, std::string_view text) {
  return dispatcher_.Call(
      [this, id, value = std::string(text)] { return widgets_.SelectString(id, value); }, -1);
}

void CAssistantDlg::ResetContent(int id) {
  dispatcher_.Call([this, id] { widgets_.ResetContent(id); });
}

void CAssistantDlg::InsertString(int id, int index, std::string_view text) {
  dispatcher_.Call(
      [this, id, index, item = std::string(text)] { widgets_.InsertString(id, index, item); });
}

void CAssistantDlg::SetWindowText(int id, std::string_view text) {
  dispatcher_.Call([this, id, value = std::string(text)] { widgets_.SetWindowText(id, value); });
}

std::string CAssistantDlg::GetWindowText(int id) {
  return dispatcher_.Call([this, id] { return widgets_.GetWindowText(id); }, std::string());
}

void CAssistantDlg::Warn(std::string_view text, std::string_view caption) {
  dispatcher_.Call([this, message = std::string(text), title = std::string(caption)] {
    ShowWarning(message, title);
  });
}

void CAssistantDlg::ShowWarning(std::string_view text, std::string_view caption) {
  warnings_.Show(text, caption);
}

void CAssistantDlg::EnableParamControls(bool on) {
  tolvane::EnableParamControls(*this, on);
}

void CAssistantDlg::PushBindings() {
  bindings_->Push();
}

void CAssistantDlg::PullBindings() {
  bindings_->Pull();
}

void CAssistantDlg::OnClearWindow() {
  bindings_->log().Clear();
  Control(IDC_LOG)->setFocus();
}

// The refresh: push the bindings, then bring the log's last line into view.
void CAssistantDlg::OnLogRefresh() {
  PushBindings();
  QScrollBar* scroll = ControlAs<QPlainTextEdit>(IDC_LOG)->verticalScrollBar();
  scroll->setValue(scroll->maximum());
}

void CAssistantDlg::OnOK() {
  PullBindings();
  accept();
}

void CAssistantDlg::OnSysCommand(int command) {
  if ((command & 0xFFF0) != IDM_ABOUTBOX) return;
  CAboutDlg about(this);
  about.exec();
}

bool CAssistantDlg::event(QEvent* event) {
  if (event->type() == kLogRefreshEvent) {
    OnLogRefresh();
    return true;
  }
  return TemplateDialog::event(event);
}

void CAssistantDlg::keyPressEvent(QKeyEvent* event) {
  // A focused push button takes Enter itself and the log window inserts a line break; Enter
  // anywhere else ends the dialog as OK does.
  if (IsEnterKey(*event) && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
    OnOK();
    return;
  }
  TemplateDialog::keyPressEvent(event);
}

// The About entry, offered where the window manager owns the system menu.
void CAssistantDlg::contextMenuEvent(QContextMenuEvent* event) {
  QWidget* child = childAt(event->pos());
  const bool onBackground = child == nullptr || qobject_cast<QLabel*>(child) != nullptr ||
                            qobject_cast<QGroupBox*>(child) != nullptr;
  const QString entry = AboutEntryText();
  if (!onBackground || entry.isEmpty()) {
    event->ignore();
    return;
  }
  QMenu menu(this);
  const QAction* about = menu.addAction(entry);
  if (menu.exec(event->globalPos()) == about) OnSysCommand(IDM_ABOUTBOX);
}

void CAssistantDlg::showEvent(QShowEvent* event) {
  TemplateDialog::showEvent(event);
  if (systemMenuDone_) return;
  systemMenuDone_ = true;
  AppendSystemMenuEntry(*this, IDM_ABOUTBOX, AboutEntryText());
}

bool CAssistantDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  if (SystemMenuCommand(eventType, message) == IDM_ABOUTBOX) {
    OnSysCommand(IDM_ABOUTBOX);
    *result = 0;
    return true;
  }
  return TemplateDialog::nativeEvent(eventType, message, result);
}

void CAssistantDlg::done(int result) {
  Shutdown();
  TemplateDialog::done(result);
}

// Releases a worker that waits on the dialog, closes the warning boxes raised for it, then
// stops and joins it. From here on the worker's control operations do nothing.
void CAssistantDlg::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  dispatcher_.Close();
  warnings_.CloseAll();
  if (worker_) worker_->Stop();
  ctx_.SetRefreshPoster(nullptr);
}

}  // namespace tolvane
