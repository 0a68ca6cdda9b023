/*
 * Gives the dialog tests their fixtures and their way of driving widgets. The fixtures set up
 * private port directories, a running simulator or a shown dialog, and a timer-driven catcher
 * records message boxes. The widget helpers all go through Child, so a wrong object name stops the
 * run there. Waiting goes through WaitUntil, which keeps the event loop turning so that timers and
 * posted refreshes still run.
 */
#include "UiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>

#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"
#include "ui/LogText.h"

namespace tolvane::testing {

TestPorts::TestPorts() {
  where.deviceRoot = dir.MakeDir("dev");
  where.portDirectory = dir.MakeDir("ports");
}

SimulatedModule::SimulatedModule(const ModuleSettings& settings, int comNumber) {
  SimConfig config;
  config.comNumber = comNumber;
  config.portDirectory = ports_.where.portDirectory;
  config.settings = settings;
  sim_ = std::make_unique<ModuleSimulator>(config);
  // Ends the whole run, since a constructor has no result to report and no test can go on without
  // the module.
  if (!sim_->Start()) qFatal("module simulator: %s", sim_->lastError().c_str());
}

SimulatedModule::~SimulatedModule() {
  sim_->Stop();
}

PortlessDialog::PortlessDialog()
    : ctx_(std::make_unique<LinkContext>()),
      dialog_(std::make_unique<CAssistantDlg>(*ctx_, ports_.where)) {
  dialog_->show();
}

PortlessDialog::~PortlessDialog() = default;

WarningCatcher::WarningCatcher(bool answer) : answer_(answer) {
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
  timer_.start(5);
}

// A box left unanswered is met again on every tick; the property set on it keeps it from being
// recorded twice.
void WarningCatcher::Look() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr || !box->isVisible() || box->property("seenByTest").toBool()) continue;
    box->setProperty("seenByTest", true);
    seen_.push_back(
        {box->text(), box->windowTitle(), box->icon(), box->isModal(), box->parentWidget()});
    if (onBox) onBox(*box);
    // Visibility is checked again because onBox may already have closed the box.
    if (answer_ && box->isVisible()) box->button(QMessageBox::Ok)->click();
  }
}

QWidget* Child(QWidget& dialog, const char* name) {
  auto* child = dialog.findChild<QWidget*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no control named %s", name);
  return child;
}

QAbstractButton* Button(QWidget& dialog, const char* name) {
  return qobject_cast<QAbstractButton*>(Child(dialog, name));
}

QComboBox* List(QWidget& dialog, const char* name) {
  return qobject_cast<QComboBox*>(Child(dialog, name));
}

void Click(QWidget& dialog, const char* name) {
  Button(dialog, name)->click();
}

void Select(QWidget& dialog, const char* name, int index) {
  List(dialog, name)->setCurrentIndex(index);
}

QString LogWindowText(QWidget& dialog) {
  return qobject_cast<QPlainTextEdit*>(Child(dialog, "IDC_LOG"))->toPlainText();
}

QStringList ItemTexts(QWidget& dialog, const char* name) {
  QStringList items;
  QComboBox* list = List(dialog, name);
  for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  return items;
}

bool OpenSimPort(CAssistantDlg& dialog, int baud) {
  // The position in kBaudRates doubles as the list index, so both must keep the same order: 115200
  // is at 6 in each.
  const auto rate = std::find(kBaudRates.begin(), kBaudRates.end(), baud);
  Select(dialog, "IDC_PORT_BAUD", static_cast<int>(rate - kBaudRates.begin()));
  Click(dialog, "IDC_OPEN");
  return dialog.context().IsPortOpen();
}

bool WaitForCommands(ModuleSimulator& sim, size_t count, int timeoutMs) {
  return WaitUntil([&] { return sim.commandsReceived().size() >= count; }, timeoutMs);
}

std::vector<std::string> CommandsSince(ModuleSimulator& sim, size_t count) {
  const std::vector<std::string> heard = sim.commandsReceived();
  // The start is capped at the end of the list: with 3 commands heard and a count of 5, the result
  // is empty.
  return {heard.begin() + static_cast<long>(std::min(count, heard.size())), heard.end()};
}

bool WaitUntil(const std::function<bool()>& predicate, int timeoutMs) {
  // Returns true as soon as the predicate holds and false once the time is up.
  return QTest::qWaitFor(predicate, timeoutMs);
}

std::string LogText(CAssistantDlg& dialog) {
  return dialog.context().LogText();
}

bool WindowShowsWholeLog(CAssistantDlg& dialog) {
  return LogWindowText(dialog) == LogToDisplay(LogText(dialog));
}

bool LogContains(CAssistantDlg& dialog, const std::string& line) {
  return LogText(dialog).find(line) != std::string::npos;
}

}  // namespace tolvane::testing
