#pragma once

#include "serial/SerialPort.h"

namespace tolvane {

class DialogHost;
class DialogOps;
struct LinkContext;

// The port row: lists the serial ports, opens and closes the chosen one, and switches the
// dialog between its closed state (port row usable, parameter area off) and its open state
// (the reverse). UI thread only.
class PortPanel {
 public:
  PortPanel(LinkContext& ctx, DialogOps& dialog, DialogHost& host, PortLocations where);

  // The dialog's start: enters the closed state and lists the ports, selecting the first.
  void Initialise();
  void Open();
  void Close();
  void Refresh();

 private:
  void ListPorts();
  void ShowClosedRow(bool closed);
  void ClearLearntControls();

  LinkContext& ctx_;
  DialogOps& dialog_;
  DialogHost& host_;
  PortLocations where_;
};

}  // namespace tolvane
