#pragma once

#include <QString>
#include <memory>

#include "UiTestSupport.h"
#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"

class QAbstractButton;

namespace tolvane::bench {

// The real dialog, shown offscreen, with the module simulator's port open, for timing what the
// user waits on after a click. The simulator answers at once, over a pseudo-terminal.
class LatencyRig {
 public:
  // When the click's result line was shown in the log window and, when asked for, when the
  // worker had then become idle (the exit from configuration mode at the end of a Read, which
  // logs no line of its own). Milliseconds after the click; negative: not within the time-out.
  struct Marks {
    double lineMs = -1;
    double idleMs = -1;
  };

  LatencyRig();

  // One rig for every latency benchmark; released before the application object goes.
  static LatencyRig& Shared();
  static void ReleaseShared();

  bool ready() const { return ready_; }

  // Clicks the button named `button` (a left mouse click on it) and waits until the log
  // window shows `line`, and when `untilIdle` also the worker's return to idle.
  Marks ClickAndWatch(const char* button, const QString& line, bool untilIdle, int timeoutMs);
  // What the user picks in a list before a Set click.
  void Select(const char* list, int index);
  // Waits part of a poll period after the last result, the next of `phases` even steps, so
  // that a run of clicks covers the poll cycle evenly (a result shows right after a poll).
  void WaitNextPhase(int phases);

 private:
  bool OpenByClicks();
  bool WorkerIdle() const;
  QAbstractButton* ButtonNamed(const char* name);

  testing::SimulatedModule module_;
  LinkContext ctx_;
  CAssistantDlg dialog_;
  int clicks_ = 0;
  bool ready_ = false;
};

}  // namespace tolvane::bench
