// The assistant's dialog with a port open on the module simulator and nothing happening; it
// measures its own CPU time while it idles:
//   tolvane-bench-idle --port-dir DIR --com N [--seconds S] [--sim-pid PID] [--smoke]
// The simulator runs as a process of its own (tolvane-module-sim), so its CPU time is not
// counted here; with --sim-pid its share over the same time is reported beside.
// The time is cut into six windows; the median window and the whole are reported, with each
// thread's share, the widget that has the focus, and for reference what a bare loop of the
// worker's shape costs on this machine. --smoke idles for two seconds and takes the reference
// for half a second, to see that the benchmark still runs; its figures mean nothing.
// bench/idle-on-simulator.sh starts the simulator and runs this beside it.
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "BareLoop.h"
#include "ProcessStats.h"
#include "model/LinkContext.h"
#include "protocol/LinkWorker.h"
#include "ui/CAssistantDlg.h"

namespace {

using namespace tolvane;
using namespace tolvane::bench;

constexpr int kWindows = 6;
constexpr double kReferenceSeconds = 10;
constexpr double kSmokeSeconds = 2;
constexpr double kSmokeReferenceSeconds = 0.5;

struct Options {
  std::string portDir;
  int com = 0;
  double seconds = 60;
  double referenceSeconds = kReferenceSeconds;
  pid_t simPid = 0;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--smoke") {
      options.seconds = kSmokeSeconds;
      options.referenceSeconds = kSmokeReferenceSeconds;
      continue;
    }
    if (i + 1 == argc) break;
    const char* value = argv[++i];
    if (flag == "--port-dir") options.portDir = value;
    if (flag == "--com") options.com = std::atoi(value);
    if (flag == "--seconds") options.seconds = std::atof(value);
    if (flag == "--sim-pid") options.simPid = static_cast<pid_t>(std::atoi(value));
  }
  return options;
}

// The default locations, with the caller's port directory, which is checked alone: it lies
// outside the default one's top (the runtime directory), which would refuse it.
PortLocations Locations(const Options& options) {
  PortLocations where = PortLocations::Default();
  if (!options.portDir.empty()) {
    where.portDirectory = options.portDir;
    where.portDirectoryTop.clear();
  }
  return where;
}

bool Choose(CAssistantDlg& dialog, const char* list, const QString& item) {
  auto* combo = dialog.findChild<QComboBox*>(QString::fromLatin1(list));
  const int index = combo != nullptr ? combo->findText(item) : -1;
  if (index < 0) return false;
  combo->setCurrentIndex(index);
  return true;
}

// What the user does: pick the port and the module's rate, click Open.
bool OpenPortByClicks(CAssistantDlg& dialog, int com) {
  if (!Choose(dialog, "IDC_COM_PORT", QStringLiteral("com %1").arg(com)) ||
      !Choose(dialog, "IDC_PORT_BAUD", QStringLiteral("115200"))) {
    return false;
  }
  QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("IDC_OPEN")), Qt::LeftButton);
  return dialog.context().IsPortOpen();
}

// Runs the event loop, as the dialog's own exec() does, for `seconds`.
void Idle(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

struct Window {
  double wallSeconds = 0;
  double ownCpu = 0;
  double simCpu = -1;
};

Window MeasureWindow(double seconds, pid_t simPid) {
  const std::int64_t wallStart = MonotonicNanoseconds();
  const double ownStart = OwnCpuSeconds();
  const double simStart = simPid > 0 ? ProcessCpuSeconds(simPid) : -1;
  Idle(seconds);
  Window w;
  w.wallSeconds = static_cast<double>(MonotonicNanoseconds() - wallStart) / 1e9;
  w.ownCpu = OwnCpuSeconds() - ownStart;
  if (simStart >= 0) w.simCpu = ProcessCpuSeconds(simPid) - simStart;
  return w;
}

double Percent(double cpu, double wall) {
  return wall > 0 ? 100.0 * cpu / wall : 0;
}

double MedianShare(std::vector<Window> windows) {
  std::sort(windows.begin(), windows.end(), [](const Window& a, const Window& b) {
    return Percent(a.ownCpu, a.wallSeconds) < Percent(b.ownCpu, b.wallSeconds);
  });
  const Window& a = windows[(windows.size() - 1) / 2];
  const Window& b = windows[windows.size() / 2];
  return (Percent(a.ownCpu, a.wallSeconds) + Percent(b.ownCpu, b.wallSeconds)) / 2;
}

// Each thread's share over the whole time; the UI thread is the one whose id is the process's.
void ReportThreads(const std::map<pid_t, ThreadTime>& before,
                   const std::map<pid_t, ThreadTime>& after, double wallSeconds) {
  for (const auto& [tid, thread] : after) {
    const auto earlier = before.find(tid);
    const double cpu =
        thread.cpuSeconds - (earlier == before.end() ? 0 : earlier->second.cpuSeconds);
    if (cpu <= 0) continue;
    const std::string name = tid == getpid() ? std::string("UI thread") : "thread " + thread.name;
    std::printf("    %-28s %.4f s = %.4f %%\n", name.c_str(), cpu, Percent(cpu, wallSeconds));
  }
}

std::string FocusName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName().toStdString() : std::string("nothing");
}

void Report(const Options& options, const std::vector<Window>& windows) {
  Window total;
  for (const Window& w : windows) {
    total.wallSeconds += w.wallSeconds;
    total.ownCpu += w.ownCpu;
    if (w.simCpu >= 0) total.simCpu = std::max(0.0, total.simCpu) + w.simCpu;
  }
  std::printf("4. Idle cost, com %d open on the simulator, nothing happening for %.1f s:\n",
              options.com, total.wallSeconds);
  std::printf(
      "  assistant: %.4f s CPU = %.4f %% of one core (median of %d windows %.4f %%; "
      "target <= 0.2 %%)\n",
      total.ownCpu, Percent(total.ownCpu, total.wallSeconds), kWindows, MedianShare(windows));
  if (total.simCpu >= 0) {
    std::printf("  simulator, a separate process and not counted above: %.2f s CPU = %.3f %%\n",
                total.simCpu, Percent(total.simCpu, total.wallSeconds));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const Options options = ParseOptions(argc, argv);
  LinkContext ctx;
  CAssistantDlg dialog(ctx, Locations(options));
  dialog.show();
  if (!OpenPortByClicks(dialog, options.com)) {
    std::fprintf(stderr, "com %d did not open\n", options.com);
    return 1;
  }
  Idle(1.0);  // let the open settle before counting
  std::vector<Window> windows;
  const std::map<pid_t, ThreadTime> threadsBefore = ThreadCpuTimes();
  for (int i = 0; i < kWindows; ++i) {
    windows.push_back(MeasureWindow(options.seconds / kWindows, options.simPid));
  }
  const std::map<pid_t, ThreadTime> threadsAfter = ThreadCpuTimes();
  Report(options, windows);
  double wall = 0;
  for (const Window& w : windows) wall += w.wallSeconds;
  std::printf("  by thread (scheduler's accounts), the focus on %s:\n", FocusName().c_str());
  ReportThreads(threadsBefore, threadsAfter, wall);
  dialog.reject();
  std::printf("  reference, a bare loop of %d ms waits and empty reads: %.4f %%\n",
              static_cast<int>(kPollPeriod.count()), BareLoopPercent(options.referenceSeconds));
  return 0;
}
