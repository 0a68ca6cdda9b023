#pragma once

#include <QString>

#include "serial/SerialPort.h"

class QComboBox;

namespace tolvane {

class DialogOps;
struct LinkContext;

// The port row: lists the serial ports, opens and closes the chosen one, and switches the
// dialog between its closed state (port row usable, parameter area off) and its open state
// (the reverse). UI thread only.
class PortPanel {
 public:
  PortPanel(LinkContext& ctx, DialogOps& dialog, QComboBox& portList, PortLocations where);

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
  QComboBox& portList_;
  PortLocations where_;
};

// What an item of the port list tells when the pointer rests on it: the device path and,
// for USB adapters, manufacturer, product and VID:PID.
QString PortToolTip(const PortInfo& port);

}  // namespace tolvane
