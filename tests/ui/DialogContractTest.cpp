// The Qt dialog keeps the control-operations contract: called on the UI thread, as the
// handlers call them, and from another thread, as the worker calls them.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>
#include <type_traits>

#include "ControlContract.h"
#include "UiTestSupport.h"
#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"
#include "ui/DialogBuilder.h"

namespace tolvane {
namespace {

using testing::TestPorts;
using testing::WarningCatcher;

// Counts the refreshes the dialog has handled.
class RefreshCounter : public QObject {
 public:
  int count() const { return count_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == kLogRefreshEvent) ++count_;
    return QObject::eventFilter(watched, event);
  }

 private:
  int count_ = 0;
};

// The real main dialog, with no port to list. Warning boxes are answered (and must not
// appear: an operation is no click).
class DialogSubject : public contract::ContractSubject {
 public:
  DialogSubject() : dialog_(ctx_, ports_.where) {
    // The worker asks for a first refresh, which pushes the bound texts; let it pass before
    // the case starts, so that it cannot overwrite what a case sets.
    dialog_.installEventFilter(&refreshes_);
    if (!testing::WaitUntil([this] { return refreshes_.count() > 0; })) {
      ADD_FAILURE() << "the dialog's first refresh never came";
    }
  }
  ~DialogSubject() override {
    for (const WarningCatcher::Seen& seen : catcher_.seen()) {
      ADD_FAILURE() << "warning box: " << seen.text.toStdString();
    }
  }

  DialogOps& ops() override { return dialog_.ops(); }
  bool IsEnabled(int id) override { return dialog_.Control(id)->isEnabled(); }
  void Focus(int id) override {
    if (!dialog_.isActiveWindow()) {
      dialog_.show();
      dialog_.activateWindow();
      if (!QTest::qWaitForWindowActive(&dialog_)) ADD_FAILURE() << "the dialog never became active";
    }
    dialog_.Control(id)->setFocus(Qt::OtherFocusReason);
    if (dialog_.focusWidget() != dialog_.Control(id)) ADD_FAILURE() << "no focus on " << id;
  }
  int FocusedControl() override {
    const QWidget* focused = dialog_.focusWidget();
    if (focused == nullptr || focused == &dialog_ || !focused->isEnabled()) return 0;
    return focused->property(kControlIdProperty).toInt();
  }
  std::vector<std::string> Items(int id) override {
    std::vector<std::string> items;
    const auto* list = dialog_.ControlAs<QComboBox>(id);
    for (int i = 0; list != nullptr && i < list->count(); ++i) {
      items.push_back(list->itemText(i).toStdString());
    }
    return items;
  }

 protected:
  CAssistantDlg& dialog() { return dialog_; }

 private:
  TestPorts ports_;
  LinkContext ctx_;
  CAssistantDlg dialog_;
  RefreshCounter refreshes_;
  WarningCatcher catcher_;
};

// Runs `work` on a thread of its own while this (the UI) thread runs its event loop, which is
// how the dialog carries out the worker's operations.
template <class Work>
auto OnAnotherThread(Work work) {
  using Result = decltype(work());
  std::atomic<bool> done{false};
  std::conditional_t<std::is_void_v<Result>, bool, Result> result{};
  QAbstractEventDispatcher* uiLoop = QAbstractEventDispatcher::instance();
  std::thread caller([&] {
    if constexpr (std::is_void_v<Result>) {
      work();
    } else {
      result = work();
    }
    done = true;
    uiLoop->wakeUp();
  });
  const QDeadlineTimer deadline(10000);
  while (!done && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  if (!done) ADD_FAILURE() << "an operation from another thread did not finish";
  caller.join();
  if constexpr (!std::is_void_v<Result>) return result;
}

// Every operation called from another thread.
class FromAnotherThread : public DialogOps {
 public:
  explicit FromAnotherThread(DialogOps& dialog) : dialog_(dialog) {}

  void EnableWindow(int id, bool enable) override {
    OnAnotherThread([&] { dialog_.EnableWindow(id, enable); });
  }
  void SetCheck(int id, bool checked) override {
    OnAnotherThread([&] { dialog_.SetCheck(id, checked); });
  }
  bool GetCheck(int id) override {
    return OnAnotherThread([&] { return dialog_.GetCheck(id); });
  }
  int GetCurSel(int id) override {
    return OnAnotherThread([&] { return dialog_.GetCurSel(id); });
  }
  void SetCurSel(int id, int index) override {
    OnAnotherThread([&] { dialog_.SetCurSel(id, index); });
  }
  int SelectString(int id, std::string_view text) override {
    return OnAnotherThread([&] { return dialog_.SelectString(id, text); });
  }
  void ResetContent(int id) override {
    OnAnotherThread([&] { dialog_.ResetContent(id); });
  }
  void InsertString(int id, int index, std::string_view text) override {
    OnAnotherThread([&] { dialog_.InsertString(id, index, text); });
  }
  void SetWindowText(int id, std::string_view text) override {
    OnAnotherThread([&] { dialog_.SetWindowText(id, text); });
  }
  std::string GetWindowText(int id) override {
    return OnAnotherThread([&] { return dialog_.GetWindowText(id); });
  }
  void Warn(std::string_view text, std::string_view caption) override {
    OnAnotherThread([&] { dialog_.Warn(text, caption); });
  }

 private:
  DialogOps& dialog_;
};

class WorkerSubject : public DialogSubject {
 public:
  DialogOps& ops() override { return worker_; }

 private:
  FromAnotherThread worker_{dialog().ops()};
};

INSTANTIATE_TEST_SUITE_P(QtDialog, ControlContract,
                         ::testing::ValuesIn(contract::ContractParams(
                             [] { return std::make_unique<DialogSubject>(); },
                             contract::KeyboardFocus::Tracked)),
                         contract::ContractParamName);

INSTANTIATE_TEST_SUITE_P(QtDialogFromWorker, ControlContract,
                         ::testing::ValuesIn(contract::ContractParams(
                             [] { return std::make_unique<WorkerSubject>(); },
                             contract::KeyboardFocus::Tracked)),
                         contract::ContractParamName);

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
