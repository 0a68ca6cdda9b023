#pragma once

#include <chrono>
#include <string>

#include "DialogHarness.h"
#include "LogWatch.h"

namespace tolvane::bench::win32 {

// The real Win32 dialog, run by the dialog tests' harness, with a module simulator's port open,
// for timing what the user waits on after a click.
class ClickRig {
 public:
  ClickRig();

  // Picks COM `com` and `baud` and clicks Open; false when the port did not open.
  bool Open(int com, int baud);
  // What the user picks in a list before a Set click.
  void Select(int list, int index);
  // Waits part of a poll period after the last result, the next of `phases` even steps, so
  // that a run of clicks covers the poll cycle evenly (a result shows right after a poll).
  void WaitNextPhase(int phases);
  // Clears the log window, clicks `button` and waits for `line` in the log window, and when
  // `untilIdle` also for the worker's return to rest.
  LogWatch::Marks ClickAndWatch(int button, const wchar_t* line, bool untilIdle,
                                std::chrono::milliseconds limit);

  // What the log window shows.
  std::string LogText();

 private:
  tolvane::win32::test::DialogHarness dialog_;
  LogWatch watch_;
  int clicks_ = 0;
};

}  // namespace tolvane::bench::win32
