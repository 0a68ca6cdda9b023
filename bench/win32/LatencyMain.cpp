// Request latency through the Win32 dialog under Wine: from the click of Get power, Set power
// and Read to the moment the result line is put into the log window, through the real dialog,
// worker and Win32 serial layer, against a module simulator linked to a Wine COM port:
//   tolvane-bench-win32-latency <com> <baud> [--clicks N]
// The dialog runs on a UI thread of its own and is driven with the messages a user's clicks
// produce (the dialog tests' harness). A result shows right after a poll, so the clicks are
// placed at N even steps across the poll cycle after the previous result, as the Linux figure
// places them. One untimed request comes first.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "ClickRig.h"
#include "Median.h"
#include "PollIdeal.h"
#include "model/ControlIds.h"

namespace {

using namespace tolvane;
using namespace tolvane::bench;
using tolvane::bench::win32::ClickRig;
using tolvane::bench::win32::LogWatch;

constexpr std::chrono::milliseconds kSingleLimit{5000};
constexpr std::chrono::milliseconds kReadLimit{10000};

struct Figure {
  const char* label;
  double idealPeriods;
  std::vector<double> periods;
};

// What explains the figures: the poll period as the worker keeps it (from the result lines of
// the Reads, one a poll) and the UI thread's time from taking a refresh request to having the
// line in the log window.
struct Causes {
  std::vector<double> pollMs;
  std::vector<double> refreshToLineMs;

  void Note(const LogWatch::Marks& marks) {
    if (marks.refreshToLineMs >= 0) refreshToLineMs.push_back(marks.refreshToLineMs);
    if (marks.doneMs.size() >= 2) {
      pollMs.push_back((marks.doneMs.back() - marks.doneMs.front()) /
                       static_cast<double>(marks.doneMs.size() - 1));
    }
  }
};

// What the worker's pause alone takes here: the same wait on a condition variable, never
// notified, with nothing else to do.
std::vector<double> BarePauses(int count) {
  std::mutex mutex;
  std::condition_variable never;
  std::vector<double> ms;
  std::unique_lock hold(mutex);
  for (int i = 0; i < count; ++i) {
    const auto start = std::chrono::steady_clock::now();
    never.wait_for(hold, kPollPeriod, [] { return false; });
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  return ms;
}

double Smallest(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

double Largest(const std::vector<double>& v) {
  return *std::max_element(v.begin(), v.end());
}

void Print(const Figure& f) {
  const double median = Median(f.periods);
  std::printf("  %-34s %5.2f poll periods (min %.2f, max %.2f)  ideal %2.0f  measured/ideal %.2f\n",
              f.label, median, Smallest(f.periods), Largest(f.periods), f.idealPeriods,
              median / f.idealPeriods);
}

bool TimeSingle(ClickRig& rig, int clicks, int button, const wchar_t* line, int list,
                Figure& figure, Causes& causes) {
  for (int i = 0; i < clicks; ++i) {
    if (list != 0) rig.Select(list, 0);
    rig.WaitNextPhase(clicks);
    const LogWatch::Marks marks = rig.ClickAndWatch(button, line, false, kSingleLimit);
    if (marks.lineMs < 0) return false;
    figure.periods.push_back(Periods(marks.lineMs));
    causes.Note(marks);
  }
  return true;
}

bool TimeRead(ClickRig& rig, int clicks, Figure& line, Figure& exit, Causes& causes) {
  for (int i = 0; i < clicks; ++i) {
    rig.WaitNextPhase(clicks);
    const LogWatch::Marks marks =
        rig.ClickAndWatch(IDC_READ, L"Get Working Mode Done!", true, kReadLimit);
    if (marks.lineMs < 0 || marks.idleMs < 0) return false;
    line.periods.push_back(Periods(marks.lineMs));
    exit.periods.push_back(Periods(marks.idleMs));
    causes.Note(marks);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tolvane-bench-win32-latency <com> <baud> [--clicks N]\n");
    return 2;
  }
  const int com = std::atoi(argv[1]);
  const int baud = std::atoi(argv[2]);
  const int clicks =
      argc >= 5 && std::string(argv[3]) == "--clicks" ? std::max(1, std::atoi(argv[4])) : 15;
  const std::vector<double> pauses = BarePauses(10);
  ClickRig rig;
  if (!rig.Open(com, baud)) {
    std::fprintf(stderr, "com %d at %d baud did not open.\n", com, baud);
    return 1;
  }
  Figure get{"Get power", kIdealSinglePeriods, {}};
  Figure set{"Set power", kIdealSinglePeriods, {}};
  Figure readLine{"Read, working-mode line", kIdealReadLinePeriods, {}};
  Figure readExit{"Read, exit from configuration mode", kIdealReadExitPeriods, {}};
  Figure untimed{"", kIdealSinglePeriods, {}};
  Causes causes;
  Causes untimedCauses;
  const bool done =
      TimeSingle(rig, 1, IDC_GET_POWER, L"Get Power Done!", 0, untimed, untimedCauses) &&
      TimeSingle(rig, clicks, IDC_GET_POWER, L"Get Power Done!", 0, get, causes) &&
      TimeSingle(rig, clicks, IDC_SET_POWER, L"Set Power Done!", IDC_POWER, set, causes) &&
      TimeRead(rig, clicks, readLine, readExit, causes);
  if (!done) {
    std::fprintf(stderr, "A request did not finish in time.\n");
    return 1;
  }
  std::printf(
      "8. Win32 dialog under Wine: request latency, click to result put into the log window "
      "(median of %d clicks):\n",
      clicks);
  for (const Figure* f : {&get, &set, &readLine, &readExit}) Print(*f);
  std::printf(
      "  Beside them: the worker's poll period %.1f ms (median of the Reads; min %.1f, max "
      "%.1f);\n  refresh request taken to the line in the log window %.1f ms (median; max "
      "%.1f)\n",
      Median(causes.pollMs), Smallest(causes.pollMs), Largest(causes.pollMs),
      Median(causes.refreshToLineMs), Largest(causes.refreshToLineMs));
  std::printf(
      "  the worker's %d ms pause alone, on an idle thread: %.1f ms (median of %zu; min "
      "%.1f, max %.1f)\n",
      static_cast<int>(kPollPeriod.count()), Median(pauses), pauses.size(), Smallest(pauses),
      Largest(pauses));
  return 0;
}
