#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "model/ParamTables.h"
#include "module-sim/ModuleSimulator.h"
#include "serial/SerialPort.h"

class QAbstractButton;
class QComboBox;
class QWidget;

namespace tolvane {
class CAssistantDlg;
struct LinkContext;
}

namespace tolvane::testing {

// Port locations of the test's own: an empty device root and a private port directory, so
// only the ports a test links there are listed.
struct TestPorts {
  TempDir dir;
  PortLocations where;
  TestPorts();
};

inline constexpr int kSimCom = 2000;
inline constexpr int kSimBaudIndex = 6;  // "115200", the simulated module's rate

// The module simulator on a pseudo-terminal linked into the test's port directory.
class SimulatedModule {
 public:
  explicit SimulatedModule(const ModuleSettings& settings = {}, int comNumber = kSimCom);
  ~SimulatedModule();

  const PortLocations& where() const { return ports_.where; }
  ModuleSimulator& sim() { return *sim_; }

 private:
  TestPorts ports_;
  std::unique_ptr<ModuleSimulator> sim_;
};

// A shown dialog over a context of its own that lists no ports, made afresh for each test of
// the widgets alone.
class PortlessDialog {
 public:
  PortlessDialog();
  ~PortlessDialog();

  LinkContext* ctx() { return ctx_.get(); }
  CAssistantDlg* dialog() { return dialog_.get(); }

 private:
  // Ended in reverse: the dialog first, then its context and its ports.
  TestPorts ports_;
  std::unique_ptr<LinkContext> ctx_;
  std::unique_ptr<CAssistantDlg> dialog_;
};

// Finds the warning boxes the dialog raises, writes down what they said and, unless told
// otherwise, answers them with OK. It looks every few milliseconds, also while a box runs
// its own event loop.
class WarningCatcher : public QObject {
 public:
  struct Seen {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool modal = false;
    QWidget* owner = nullptr;
  };

  explicit WarningCatcher(bool answer = true);

  const std::vector<Seen>& seen() const { return seen_; }
  void clear() { seen_.clear(); }
  void setAnswer(bool answer) { answer_ = answer; }
  // Called with each new box, before it is answered.
  std::function<void(QMessageBox&)> onBox;

 private:
  void Look();

  QTimer timer_;
  bool answer_;
  std::vector<Seen> seen_;
};

// Finding and driving the dialog's widgets by their object names.
QWidget* Child(QWidget& dialog, const char* name);
QAbstractButton* Button(QWidget& dialog, const char* name);
QComboBox* List(QWidget& dialog, const char* name);
void Click(QWidget& dialog, const char* name);
void Select(QWidget& dialog, const char* name, int index);
QString LogWindowText(QWidget& dialog);
// The texts of the items of list `name`, in order.
QStringList ItemTexts(QWidget& dialog, const char* name);

// Opens the simulator's port at its rate and waits until the dialog is in the open state.
bool OpenSimPort(CAssistantDlg& dialog, int baud = kBaudRates[kSimBaudIndex]);

// Waits (at most `timeoutMs`) until the simulator has heard `count` commands.
bool WaitForCommands(ModuleSimulator& sim, size_t count, int timeoutMs = 5000);
// What the simulator has heard since it had heard `count` commands.
std::vector<std::string> CommandsSince(ModuleSimulator& sim, size_t count);
// Waits until `predicate` holds, running the event loop.
bool WaitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);

// The log text the context holds now.
std::string LogText(CAssistantDlg& dialog);
// The log window shows all of the log text: the refresh after the last line has run.
bool WindowShowsWholeLog(CAssistantDlg& dialog);
bool LogContains(CAssistantDlg& dialog, const std::string& line);

}  // namespace tolvane::testing
