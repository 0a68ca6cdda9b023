#pragma once

#include <string>
#include <string_view>

#include "serial/SerialPort.h"

namespace tolvane {

// What the dialog's shared handlers need from a front end beyond the control operations:
// the log window, which each toolkit shows and edits in its own way, the refresh request,
// and details of the port list's items. A program without a window implements the log
// window with a string and the rest with nothing.
//
// Every call comes from the UI thread, except PostLogRefresh, which any thread may call.
class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // The log window's text in the log's own form: "\r\n" ends a line.
  virtual void ReplaceLogWindowText(std::string_view log) = 0;
  // Appends to what the window shows. `afterCarriageReturn`: the text shown so far ends with
  // a lone "\r", so a "\n" at the start of `text` completes that line end.
  virtual void AppendToLogWindow(std::string_view text, bool afterCarriageReturn) = 0;
  virtual std::string LogWindowText() = 0;
  // Whether the user changed the window's text since the last replace or append.
  virtual bool LogWindowEdited() = 0;
  // The window's text has become the log's: LogWindowEdited is false until the next change.
  virtual void AcceptLogWindowEdits() = 0;
  // Brings the log window's last line into view.
  virtual void ScrollLogWindowToEnd() = 0;
  virtual void FocusLogWindow() = 0;

  // Queues a refresh of the log window: DialogCore::OnLogRefresh on the UI thread. Never
  // waits.
  virtual void PostLogRefresh() = 0;

  // The port list just got item `index` for `port`; a front end may attach details.
  virtual void DescribePortItem(int index, const PortInfo& port);
};

}  // namespace tolvane
