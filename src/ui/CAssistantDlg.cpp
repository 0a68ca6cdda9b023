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

#include "dialog/DialogCore.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "res/ResourceIds.h"
#include "res/Resources.h"
#include "ui/CAboutDlg.h"
#include "ui/LogWindow.h"
#include "ui/PortToolTip.h"
#include "ui/QtText.h"
#include "ui/SystemMenu.h"

namespace tolvane {
namespace {

QString AboutEntryText() {
  return qt_text::FromProgramText(LoadResourceString(IDS_ABOUTBOX));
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
  logWindow_ = std::make_unique<LogWindow>(*ControlAs<QPlainTextEdit>(IDC_LOG));
  // The closed port list shows the tooltip of the port it shows.
  auto* portList = ControlAs<QComboBox>(IDC_COM_PORT);
  QObject::connect(portList, &QComboBox::currentIndexChanged, portList, [portList](int index) {
    portList->setToolTip(index < 0 ? QString()
                                   : portList->itemData(index, Qt::ToolTipRole).toString());
  });
  DialogHost& host = *this;
  core_ = std::make_unique<DialogCore>(ctx_, widgets_, host, where_);
  ConnectClicks();
  core_->Initialise();
  core_->StartWorker(ops_);
}

// Every button's click goes to the core, which ignores one that no handler takes.
void CAssistantDlg::ConnectClicks() {
  for (const auto& [id, widget] : controls().byId) {
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button == nullptr) continue;
    QObject::connect(button, &QAbstractButton::clicked, this,
                     [this, id = id] { core_->OnClick(id); });
  }
}

void CAssistantDlg::ShowWarning(std::string_view text, std::string_view caption) {
  warnings_.Show(text, caption);
}

void CAssistantDlg::OnOK() {
  core_->OnOK();
  accept();
}

// The log window and the refresh for the dialog's handlers.

void CAssistantDlg::ReplaceLogWindowText(std::string_view log) {
  logWindow_->Replace(log);
}

void CAssistantDlg::AppendToLogWindow(std::string_view text, bool afterCarriageReturn) {
  logWindow_->Append(text, afterCarriageReturn);
}

std::string CAssistantDlg::LogWindowText() {
  return logWindow_->Text();
}

bool CAssistantDlg::LogWindowEdited() {
  return logWindow_->edited();
}

void CAssistantDlg::AcceptLogWindowEdits() {
  logWindow_->AcceptEdits();
}

void CAssistantDlg::ScrollLogWindowToEnd() {
  logWindow_->ScrollToEnd();
}

void CAssistantDlg::FocusLogWindow() {
  Control(IDC_LOG)->setFocus();
}

void CAssistantDlg::PostLogRefresh() {
  QCoreApplication::postEvent(this, new QEvent(kLogRefreshEvent));
}

void CAssistantDlg::DescribePortItem(int index, const PortInfo& port) {
  ControlAs<QComboBox>(IDC_COM_PORT)->setItemData(index, PortToolTip(port), Qt::ToolTipRole);
}

void CAssistantDlg::OnSysCommand(int command) {
  if ((command & 0xFFF0) != IDM_ABOUTBOX) return;
  CAboutDlg about(this);
  about.exec();
}

bool CAssistantDlg::event(QEvent* event) {
  if (event->type() == kLogRefreshEvent) {
    core_->OnLogRefresh();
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
  ops_.Close();
  warnings_.CloseAll();
  if (core_) core_->StopWorker();
}

}  // namespace tolvane
