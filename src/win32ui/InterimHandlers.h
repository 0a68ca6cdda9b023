#pragma once

#include "serial/SerialPort.h"

namespace tolvane {
struct LinkContext;
}

namespace tolvane::win32 {

class ControlOps;

// The dialog's decisions the Win32 front end needs before the toolkit-free dialog layer is
// shared with it: the port row (start-up, Open, Close, Refresh), Read, Clear Window and the
// bindings' push and pull. Everything here goes through the control operations, so the
// shared handlers can take its place without touching the rest of the front end.
// UI thread only.
class InterimHandlers {
 public:
  InterimHandlers(LinkContext& ctx, ControlOps& controls);

  void Initialise();
  void Open();
  void Close();
  void Refresh();
  void Read();
  void ClearWindow();
  // The refresh: members into controls, then the log's last line into view.
  void OnLogRefresh();
  // Controls into members (Enter ends the dialog after one).
  void PullBindings();

 private:
  void ListPorts();
  void ShowClosedRow(bool closed);
  void ClearLearntControls();

  LinkContext& ctx_;
  ControlOps& controls_;
  PortLocations where_ = PortLocations::Default();
};

}  // namespace tolvane::win32
