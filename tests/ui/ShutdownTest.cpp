// Ending the dialog while the worker is busy: during a read-all chain, while the worker waits
// on a control operation, and while a warning box raised for it is open. Every time the
// dialog ends promptly, the worker is stopped and nothing touches the dialog afterwards.
#include <QAbstractButton>
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "DialogOnSimulator.h"
#include "UiTestSupport.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"
#include "ui/UiDispatcher.h"

using namespace tolvane;
using namespace tolvane::testing;

namespace {

// The polls a worker makes in the time the test watches for one that should have stopped.
constexpr std::uint64_t kWatchedPolls = 4;

// True when nothing changes once the dialog has ended: the module has taken in all the worker
// wrote before the end, and then, while another worker polls a few times, the log, what the
// module heard and the polls of the ended worker's port all stay as they were.
bool LogStaysStill(DialogOnSimulator& f) {
  if (!f.sim().WaitUntilCaughtUp(std::chrono::seconds(5))) return false;
  const std::string log = f.ctx().LogText();
  const size_t heard = f.sim().commandsReceived().size();
  const std::uint64_t polls = f.polls();
  if (!WaitWhileAnIdleWorkerPolls(kWatchedPolls)) return false;
  return f.ctx().LogText() == log && f.sim().commandsReceived().size() == heard &&
         f.polls() == polls;
}

// Runs the dialog modally: opens the port, presses a request's button, and closes the dialog
// `delayMs` later, then ends it. No box is raised, the request reached the module, and the
// stopped worker leaves everything still.
void PressThenEndTheDialog(DialogOnSimulator& f, const std::function<void(CAssistantDlg&)>& press,
                           int delayMs) {
  CAssistantDlg& dialog = f.dialog();
  QTimer::singleShot(0, &dialog, [&] {
    if (!f.Open()) dialog.reject();
    press(dialog);
    QTimer::singleShot(delayMs, &dialog, [&] { dialog.close(); });
  });
  dialog.exec();
  QVERIFY(f.warnings().seen().empty());
  f.EndDialog();
  QVERIFY(f.WaitForCommands(1));  // the request's "+++" went out
  QVERIFY(LogStaysStill(f));
}

bool AnyWarningVisible() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()) return true;
  }
  return false;
}

}  // namespace

class ShutdownTest : public QObject {
  Q_OBJECT

 private slots:
  void otherThreadsWorkRunsOnTheUiThreadWhileTheyWait() {
    UiDispatcher dispatcher;
    auto answer = std::async(std::launch::async, [&] {
      return dispatcher.Call([] { return QThread::currentThread(); },
                             static_cast<QThread*>(nullptr));
    });
    QVERIFY(WaitUntil(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    QCOMPARE(answer.get(), QThread::currentThread());
  }

  void closingReleasesAWaitingCallerWithTheNeutralResultAndDropsItsWork() {
    UiDispatcher dispatcher;
    std::atomic<bool> ran{false};
    auto answer = std::async(std::launch::async, [&] {
      return dispatcher.Call(
          [&] {
            ran = true;
            return 1;
          },
          -1);
    });
    // The UI thread runs no events: the caller waits.
    QCOMPARE(answer.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    dispatcher.Close();
    QCOMPARE(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    QCOMPARE(answer.get(), -1);
    QCoreApplication::processEvents();
    QVERIFY(!ran);
    // Later calls return at once.
    QCOMPARE(
        std::async(std::launch::async, [&] { return dispatcher.Call([] { return 1; }, -1); }).get(),
        -1);
  }

  void closingWhileTheWorkRunsItsOwnEventLoopReleasesTheCaller() {
    UiDispatcher dispatcher;
    QEventLoop nested;  // stands for a warning box
    bool workEnded = false;
    auto answer = std::async(std::launch::async, [&] {
      return dispatcher.Call(
          [&] {
            nested.exec();
            workEnded = true;
            return 1;
          },
          -1);
    });
    QTimer::singleShot(50, [&] {
      dispatcher.Close();
      QVERIFY(answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
      nested.quit();
    });
    QVERIFY(WaitUntil([&] { return workEnded; }));
    QCOMPARE(answer.get(), -1);
  }

  void closingTheDialogReleasesAWorkerWaitingOnAControlOperation() {
    DialogOnSimulator f;
    CAssistantDlg& dialog = f.dialog();
    auto waiting =
        std::async(std::launch::async, [&] { return dialog.ops().GetCurSel(IDC_POWER); });
    QCOMPARE(waiting.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    dialog.close();
    QCOMPARE(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    QCOMPARE(waiting.get(), -1);
    // After the end, another thread's operations do nothing.
    std::async(std::launch::async, [&] { dialog.ops().SetCheck(IDC_FIXED, true); }).get();
    QCoreApplication::processEvents();
    QVERIFY(!Button(dialog, "IDC_FIXED")->isChecked());
  }

  void closingTheDialogDuringAReadAllChainEndsPromptly_data() {
    QTest::addColumn<int>("delayMs");
    for (int delay = 0; delay <= 1000; delay += 50) {
      QTest::newRow(qPrintable(QString::number(delay) + " ms after Read")) << delay;
    }
  }
  void closingTheDialogDuringAReadAllChainEndsPromptly() {
    QFETCH(int, delayMs);
    DialogOnSimulator f;
    PressThenEndTheDialog(f, [](CAssistantDlg& dialog) { Click(dialog, "IDC_READ"); }, delayMs);
  }

  // A single request against a module that answers after a while: the dialog ends before the
  // confirmation, between it and the answer, while the worker shows the answer, or after.
  void closingTheDialogWhileASingleRequestIsInFlightEndsPromptly_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("delayMs");
    for (const char* button : {"IDC_GET_POWER", "IDC_SET_POWER", "IDC_GET_BAND"}) {
      for (int delay : {0, 20, 100, 200, 350, 500, 800}) {
        QTest::newRow(qPrintable(QString("%1, %2 ms after the click").arg(button).arg(delay)))
            << QString(button) << delay;
      }
    }
  }
  void closingTheDialogWhileASingleRequestIsInFlightEndsPromptly() {
    QFETCH(QString, button);
    QFETCH(int, delayMs);
    DialogOnSimulator f({.faults = {.answerDelayMs = 150}});
    PressThenEndTheDialog(
        f,
        [&](CAssistantDlg& dialog) {
          Select(dialog, "IDC_POWER", 2);
          Click(dialog, qPrintable(button));
        },
        delayMs);
  }

  void closingTheDialogDuringAWorkersWarningBoxEndsPromptly_data() {
    QTest::addColumn<int>("delayMs");
    for (int delay : {0, 1, 5, 20, 100}) {
      QTest::newRow(qPrintable(QString::number(delay) + " ms after the box")) << delay;
    }
  }
  void closingTheDialogDuringAWorkersWarningBoxEndsPromptly() {
    QFETCH(int, delayMs);
    DialogOnSimulator f;
    CAssistantDlg& dialog = f.dialog();
    QString warned;
    f.warnings().setAnswer(false);  // nobody answers the box
    f.warnings().onBox = [&](QMessageBox& box) {
      warned = box.text();
      QTimer::singleShot(delayMs, &dialog, [&] { dialog.close(); });
    };
    QTimer::singleShot(0, &dialog, [&] {
      if (!f.Open()) dialog.reject();
      {
        // A band set that succeeds in fixed mode with no bandwidth learnt makes the
        // worker rebuild the fixed list, which warns.
        ContextLock hold(f.ctx().mutex);
        f.ctx().fixedMode = true;
        f.ctx().bandwidthMHz = 0;
      }
      Select(dialog, "IDC_BAND", 0);
      Click(dialog, "IDC_SET_BAND");
    });
    dialog.exec();
    QVERIFY(!AnyWarningVisible());
    f.warnings().onBox = nullptr;
    f.EndDialog();
    QCOMPARE(warned, QStringLiteral("Please get bandwidth first!!!"));
    QVERIFY(LogStaysStill(f));
  }
};

QTEST_MAIN(ShutdownTest)
#include "ShutdownTest.moc"
