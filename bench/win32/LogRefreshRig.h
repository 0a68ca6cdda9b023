#pragma once

#include <cstddef>
#include <map>

#include "DialogHarness.h"
#include "EditProfile.h"

namespace tolvane::bench::win32 {

// The real Win32 dialog, shown with no port open, its log window holding a log of about a
// chosen size made of the lines a Read logs; for timing the refresh after one more line.
class LogRefreshRig {
 public:
  // What one refresh cost the UI thread, in milliseconds: all of it, from the posted refresh
  // request to the queue left empty (nothing more to paint), and its parts: the dialog's
  // refresh handler, the log window's repaint, anything else dispatched meanwhile. Beside
  // them, the messages the log window was sent, by message.
  struct Refresh {
    double totalMs = 0;
    double handlerMs = 0;
    double logPaintMs = 0;
    double otherMs = 0;
    std::map<UINT, double> sentMs;
  };

  // The dialog takes the log as it takes a log that has grown: one refresh appends it all.
  explicit LogRefreshRig(size_t logBytes);

  // That first refresh, which put the whole log into the window.
  const Refresh& firstPush() const { return firstPush_; }

  // What the worker does, on the UI thread so that the clock starts with the request: append
  // one result line, which posts a refresh; then the dialog handles its queue.
  Refresh AppendLineAndRefresh();

  size_t logBytes();

 private:
  Refresh HandleQueue();

  tolvane::win32::test::DialogHarness dialog_;
  EditProfile profile_;
  Refresh firstPush_;
  size_t nextLine_ = 0;
};

}  // namespace tolvane::bench::win32
