/*
 * Drives the dialog with simulated mouse clicks and times the outcome from handlers that run
 * inside a local event loop. The constructor opens the port and makes one request, and the rig is
 * ready only if both succeed. For each measurement the caller runs WaitNextPhase and then
 * ClickAndWatch, since the wait is counted from the result shown last.
 */
#include "LatencyRig.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "RefreshWatch.h"
#include "dialog/DialogCore.h"
#include "protocol/LinkWorker.h"

namespace tolvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

// A function-local static is built on first use, not at program start, when no application object
// exists yet for the dialog.
std::unique_ptr<LatencyRig>& SharedSlot() {
  static std::unique_ptr<LatencyRig> rig;
  return rig;
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

LatencyRig::LatencyRig() : dialog_(ctx_, module_.where()) {
  dialog_.show();
  ready_ = OpenByClicks();
  // One untimed request, so that the first timed click too is placed from a result, which
  // shows right after a poll.
  if (ready_)
    ready_ =
        ClickAndWatch("IDC_GET_POWER", QStringLiteral("Get Power Done!"), false, 5000).lineMs >= 0;
}

LatencyRig& LatencyRig::Shared() {
  if (!SharedSlot()) SharedSlot() = std::make_unique<LatencyRig>();
  return *SharedSlot();
}

void LatencyRig::ReleaseShared() {
  SharedSlot().reset();
}

// Only the rate is picked here; the port is the one the dialog has already selected.
bool LatencyRig::OpenByClicks() {
  Select("IDC_PORT_BAUD", testing::kSimBaudIndex);
  QTest::mouseClick(ButtonNamed("IDC_OPEN"), Qt::LeftButton);
  return ctx_.IsPortOpen();
}

QAbstractButton* LatencyRig::ButtonNamed(const char* name) {
  return testing::Button(dialog_, name);
}

void LatencyRig::Select(const char* list, int index) {
  testing::List(dialog_, list)->setCurrentIndex(index);
}

void LatencyRig::WaitNextPhase(int phases) {
  const double step = static_cast<double>(kPollPeriod.count()) / phases;
  const int phase = clicks_++ % phases;
  QEventLoop loop;
  // Half a step is added so that a click falls mid-step and not on the poll itself. For 15 phases
  // and a period of 150 ms the waits would be 5, 15, up to 145 ms, then 5 again. A coarse timer
  // could be off by 5 %, hence the precise one.
  QTimer::singleShot(static_cast<int>((phase + 0.5) * step), Qt::PreciseTimer, &loop,
                     &QEventLoop::quit);
  loop.exec();
}

bool LatencyRig::WorkerIdle() const {
  const LinkContext::Progress progress = ctx_.RequestProgress();
  return progress.rxState == RX_IDLE && !progress.readAll;
}

LatencyRig::Marks LatencyRig::ClickAndWatch(const char* button, const QString& line, bool untilIdle,
                                            int timeoutMs) {
  dialog_.core().OnClearWindow();  // each click's line is looked for in a log of its own
  auto* log = qobject_cast<QPlainTextEdit*>(testing::Child(dialog_, "IDC_LOG"));
  Marks marks;
  QEventLoop loop;
  Clock::time_point clickedAt;
  const auto finished = [&] { return marks.lineMs >= 0 && (!untilIdle || marks.idleMs >= 0); };
  // `loop` is the connection's context, so the handler is disconnected when this call ends and its
  // captured locals go.
  QObject::connect(log, &QPlainTextEdit::textChanged, &loop, [&] {
    if (marks.lineMs < 0 && log->toPlainText().contains(line)) {
      marks.lineMs = MillisecondsSince(clickedAt);
    }
    if (finished()) loop.quit();
  });
  // The worker asks for a refresh after every read, also after the exit answer that sets it idle.
  RefreshWatch watch(dialog_, [&] {
    // The worker can still be idle just after the click, so idleness counts only once the line has
    // shown, and only the first time is kept.
    if (marks.lineMs < 0 || marks.idleMs >= 0 || !WorkerIdle()) return;
    marks.idleMs = MillisecondsSince(clickedAt);
    if (finished()) loop.quit();
  });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  clickedAt = Clock::now();
  QTest::mouseClick(ButtonNamed(button), Qt::LeftButton);
  // The handlers may already have run during the click. A quit() before exec() has no effect, so
  // entering the loop then would last until the time-out.
  if (!finished()) loop.exec();
  return marks;
}

}  // namespace tolvane::bench
